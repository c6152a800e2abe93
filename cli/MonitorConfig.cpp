#include "MonitorConfig.h"

#include "MonitorRun.h"
#include "screens/CServerMonitorViewController.h"

#include <QFile>
#include <QStringDecoder>
#include <map>
#include <optional>

namespace {

struct NumberKey
{
    const char *name;
    uint64_t minimum;
    std::optional<QString> MonitorSettings::*field;
};

const NumberKey kNumberKeys[] = {
    {"interval", CSMonitorSettingViewController::kMinimumInterval, &MonitorSettings::interval},
    {"timeout", CSMonitorSettingViewController::kMinimumTimeout, &MonitorSettings::timeout},
};

// A value as written: quoted with its escapes, else as it stands; none (with the reason)
// when a quoted value is malformed.
std::optional<QString> valueOf(const QString &written, QString *why)
{
    if (!written.startsWith(u'"'))
        return written;
    QString value;
    for (qsizetype i = 1; i < written.size(); ++i) {
        const QChar c = written[i];
        if (c == u'"') {
            if (i + 1 == written.size())
                return value;
            *why = QStringLiteral("text after the closing quote");
            return std::nullopt;
        }
        if (c != u'\\') {
            value += c;
            continue;
        }
        static const std::map<char16_t, QChar> kEscapes{
            {u'n', u'\n'}, {u'r', u'\r'}, {u't', u'\t'}, {u'"', u'"'}, {u'\\', u'\\'}};
        const auto escape = i + 1 < written.size() ? kEscapes.find(written[i + 1].unicode()) : kEscapes.end();
        if (escape == kEscapes.end()) {
            *why = QStringLiteral("unknown escape in a quoted value (\\n, \\r, \\t, \\\" and \\\\ are known)");
            return std::nullopt;
        }
        value += escape->second;
        ++i;
    }
    *why = QStringLiteral("a quoted value without its closing quote");
    return std::nullopt;
}

// Reads the lines of the text into the entries; the mistake of the first bad line as
// "LINE: what is wrong", else empty.
class Reader
{
public:
    QString line(int number, const QString &text);
    QString end() const
    {
        return m_entries.empty() ? QStringLiteral("names no address: add a [URL] section") : QString();
    }
    std::vector<MonitorEntry> take() { return std::move(m_entries); }

private:
    QString section(int number, const QString &name);
    QString setting(int number, const QString &key, const QString &written);

    std::vector<MonitorEntry> m_entries;
    std::map<QString, int> m_sectionOf;   // shown address -> line
    std::map<QString, int> m_keyLines;    // key -> line, in the current section
};

QString Reader::line(int number, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';'))
        return {};
    if (trimmed.startsWith(u'[')) {
        if (!trimmed.endsWith(u']'))
            return QStringLiteral("a section line ends with \"]\"");
        return section(number, trimmed.mid(1, trimmed.size() - 2).trimmed());
    }
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return QStringLiteral("neither a [URL] section, a KEY = VALUE setting nor a comment");
    return setting(number, trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed());
}

QString Reader::section(int number, const QString &name)
{
    if (!CServerMonitorViewController::isMonitorable(name))
        return QStringLiteral("\"%1\" is not an http or https URL with a host (and a port from 1 to 65535)").arg(name);
    const QString shown = MonitorRun::shownAddress(name);
    if (const auto earlier = m_sectionOf.find(shown); earlier != m_sectionOf.end())
        return QStringLiteral("%1 has a section already, on line %2").arg(shown).arg(earlier->second);
    m_sectionOf[shown] = number;
    m_keyLines.clear();
    m_entries.push_back({name, {}, number});
    return {};
}

QString Reader::setting(int number, const QString &key, const QString &written)
{
    if (m_entries.empty())
        return QStringLiteral("\"%1\" comes before the first [URL] section").arg(key);
    if (const auto earlier = m_keyLines.find(key); earlier != m_keyLines.end())
        return QStringLiteral("\"%1\" is set already for this URL, on line %2").arg(key).arg(earlier->second);
    QString why;
    const std::optional<QString> value = valueOf(written, &why);
    if (!value)
        return why;
    MonitorSettings &settings = m_entries.back().settings;
    m_keyLines[key] = number;
    if (key == u"expect") {
        settings.expect = MonitorSettings::Expect::GivenContent;
        settings.expected = *value;
        return {};
    }
    for (const NumberKey &known : kNumberKeys) {
        if (key != QLatin1String(known.name))
            continue;
        if (value->isEmpty() || !CSMonitorSettingViewController::isAcceptableFieldText(*value)
            || value->toULongLong() < known.minimum)
            return QStringLiteral("%1 \"%2\" is not a whole number of seconds from %3 to 99999")
                .arg(key, *value)
                .arg(known.minimum);
        settings.*known.field = QString::number(value->toULongLong());
        return {};
    }
    return QStringLiteral("unknown key \"%1\" (interval, timeout or expect)").arg(key);
}

} // namespace

MonitorConfig MonitorConfig::read(const QString &path)
{
    MonitorConfig config;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        config.error = QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
        return config;
    }
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        config.error = QStringLiteral("%1: is larger than %2 bytes").arg(path).arg(kMaxFileBytes);
        return config;
    }
    Reader reader;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(lines[i]);
        QString why = utf8.hasError() ? QStringLiteral("is not UTF-8 text")
            : lines[i].contains('\0') ? QStringLiteral("holds a NUL byte")
                                      : reader.line(int(i + 1), text);
        if (!why.isEmpty()) {
            config.error = QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(why);
            return config;
        }
    }
    if (const QString why = reader.end(); !why.isEmpty()) {
        config.error = QStringLiteral("%1: %2").arg(path, why);
        return config;
    }
    config.entries = reader.take();
    return config;
}
