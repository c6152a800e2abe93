#include "CRdapText.h"

#include <QJsonArray>
#include <QStringList>

namespace {

void line(QString &text, const char *label, const QString &value)
{
    if (!value.isEmpty())
        text += QLatin1String(label) + QStringLiteral(": ") + value + u'\n';
}

QString member(const QJsonObject &object, const char *name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isDouble() ? QString::number(qint64(value.toDouble())) : value.toString();
}

// The value of a vCard property ("fn", "email", "tel") in a jCard array.
QString vcardValue(const QJsonObject &entity, const char *property)
{
    const QJsonArray card = entity.value(QStringLiteral("vcardArray")).toArray().at(1).toArray();
    for (const QJsonValue &entry : card) {
        const QJsonArray field = entry.toArray();
        if (field.at(0).toString() == QLatin1String(property))
            return field.at(3).isString() ? field.at(3).toString() : QString();
    }
    return {};
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Each contact as "<Role>: <name>", with its e-mail and telephone; contacts inside a
// contact (a registrar's abuse desk) follow their own.
void entities(QString &text, const QJsonArray &list)
{
    for (const QJsonValue &value : list) {
        const QJsonObject entity = value.toObject();
        QStringList roles;
        for (const QJsonValue &role : entity.value(QStringLiteral("roles")).toArray())
            roles += capitalised(role.toString());
        const QString name = vcardValue(entity, "fn");
        const QString label = (roles.isEmpty() ? QStringLiteral("Contact") : roles.join(QStringLiteral(", ")));
        text += label + QStringLiteral(": ") + (name.isEmpty() ? member(entity, "handle") : name) + u'\n';
        for (const QJsonValue &id : entity.value(QStringLiteral("publicIds")).toArray())
            line(text, "  ID", member(id.toObject(), "type") + u' ' + member(id.toObject(), "identifier"));
        line(text, "  Email", vcardValue(entity, "email"));
        line(text, "  Phone", vcardValue(entity, "tel"));
        entities(text, entity.value(QStringLiteral("entities")).toArray());
    }
}

void events(QString &text, const QJsonArray &list)
{
    for (const QJsonValue &value : list) {
        const QJsonObject event = value.toObject();
        const QString action = capitalised(member(event, "eventAction"));
        if (!action.isEmpty())
            text += action + QStringLiteral(": ") + member(event, "eventDate") + u'\n';
    }
}

void remarks(QString &text, const QJsonArray &list)
{
    for (const QJsonValue &value : list) {
        const QJsonObject remark = value.toObject();
        QStringList description;
        for (const QJsonValue &part : remark.value(QStringLiteral("description")).toArray())
            description += part.toString();
        const QString title = member(remark, "title");
        const QString body = description.join(u' ');
        line(text, "Remark", title.isEmpty() || body.isEmpty() ? title + body : title + QStringLiteral(": ") + body);
    }
}

QString joined(const QJsonArray &values)
{
    QStringList texts;
    for (const QJsonValue &value : values)
        texts += value.toString();
    return texts.join(QStringLiteral(", "));
}

} // namespace

QString CRdapText::render(const QJsonObject &answer)
{
    QString text;
    const QString kind = member(answer, "objectClassName");
    if (kind == u"domain") {
        line(text, "Domain Name", member(answer, "ldhName"));
        line(text, "Unicode Name", member(answer, "unicodeName"));
    } else if (kind == u"ip network") {
        line(text, "Network", member(answer, "startAddress") + QStringLiteral(" - ") + member(answer, "endAddress"));
        line(text, "Name", member(answer, "name"));
        line(text, "Type", member(answer, "type"));
        line(text, "Country", member(answer, "country"));
        line(text, "Parent Handle", member(answer, "parentHandle"));
    } else if (kind == u"autnum") {
        line(text, "AS Numbers", member(answer, "startAutnum") + QStringLiteral(" - ") + member(answer, "endAutnum"));
        line(text, "Name", member(answer, "name"));
        line(text, "Type", member(answer, "type"));
        line(text, "Country", member(answer, "country"));
    } else if (answer.contains(QStringLiteral("errorCode"))) {
        line(text, "Error", member(answer, "errorCode") + u' ' + member(answer, "title"));
    }
    line(text, "Handle", member(answer, "handle"));
    line(text, "Status", joined(answer.value(QStringLiteral("status")).toArray()));
    events(text, answer.value(QStringLiteral("events")).toArray());
    for (const QJsonValue &server : answer.value(QStringLiteral("nameservers")).toArray())
        line(text, "Name Server", member(server.toObject(), "ldhName"));
    const QJsonValue secure = answer.value(QStringLiteral("secureDNS")).toObject().value(QStringLiteral("delegationSigned"));
    if (secure.isBool())
        line(text, "DNSSEC", secure.toBool() ? QStringLiteral("signed") : QStringLiteral("unsigned"));
    entities(text, answer.value(QStringLiteral("entities")).toArray());
    remarks(text, answer.value(QStringLiteral("remarks")).toArray());
    for (const QJsonValue &part : answer.value(QStringLiteral("description")).toArray())
        line(text, "Description", part.toString());
    return text;
}

QUrl CRdapText::referral(const QJsonObject &answer)
{
    for (const QJsonValue &value : answer.value(QStringLiteral("links")).toArray()) {
        const QJsonObject link = value.toObject();
        const QUrl href(member(link, "href"));
        if (member(link, "rel") == u"related" && member(link, "type") == u"application/rdap+json"
            && href.scheme() == u"https")
            return href;
    }
    return {};
}
