#include "CDNSWrapper.h"

#include "Common/Logging.h"
#include "CRunDelivery.h"

#include <algorithm>
#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <iterator>
#include <optional>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>
#include <vector>

namespace {

constexpr int kAnswerBufferSize = 409600;
constexpr int kRecordTextSize = 40960;

// Why a lookup found nothing, worst first: a name that does not exist says more than a
// server that failed, which says more than a name without records of one type.
struct NoAnswerReason
{
    int resolverError;   // h_errno after res_query
    const char *code;    // for the JSON output
    const char *text;    // shown after "No Response."
};

constexpr NoAnswerReason kNoAnswerReasons[] = {
    {HOST_NOT_FOUND, "no_such_name", "no such name"},
    {TRY_AGAIN, "server_failed", "the DNS server did not answer or failed"},
    {NO_RECOVERY, "refused", "the DNS server refused the query, or the name is not valid"},
    {NO_DATA, "no_records", "the name has no A, AAAA or MX record"},
};

// The rank of a resolver error in kNoAnswerReasons; unknown errors count as refusals.
std::size_t reasonRank(int resolverError)
{
    for (std::size_t rank = 0; rank < std::size(kNoAnswerReasons); ++rank) {
        if (kNoAnswerReasons[rank].resolverError == resolverError)
            return rank;
    }
    return 2;
}

// The answer records of one query type: "\n" and a line per record, or nothing when the
// query failed or found no record of the type (res_query gives -1 for both, and tells
// which in h_errno: its rank goes to *failure when worse than what is there).
QByteArray partForType(const QByteArray &name, int type, std::vector<unsigned char> &answer,
                       QList<CToolEvent> *records, std::size_t *failure)
{
    const int length = res_query(name.constData(), ns_c_in, type, answer.data(), int(answer.size()));
    if (length < 0) {
        *failure = std::min(*failure, reasonRank(h_errno));
        return {};
    }
    // A truncated reply reports its full length; only the buffer's part of it is there.
    return QByteArray("\n") + CDNSWrapper::answerRecordsText(answer.data(), std::min(length, int(answer.size())),
                                                                  records);
}

// An A, AAAA or MX record that lies whole inside the message, as an event; nothing for
// any other record. Only these reach ns_sprintrr, which believes the lengths written
// inside a record's data (a TSIG record's MAC size sends it far past the message).
std::optional<CToolEvent> checkedRecord(const ns_msg &message, const ns_rr &record)
{
    const int type = ns_rr_type(record);
    const unsigned char *data = ns_rr_rdata(record);
    const int length = ns_rr_rdlen(record);
    if (data < ns_msg_base(message) || length > ns_msg_end(message) - data)
        return std::nullopt;
    CToolEvent event("record");
    event.add("name", QString::fromUtf8(ns_rr_name(record))).add("ttl", uint(ns_rr_ttl(record)));
    char text[NS_MAXDNAME];
    if ((type == ns_t_a && length == 4) || (type == ns_t_aaaa && length == 16)) {
        if (!::inet_ntop(type == ns_t_a ? AF_INET : AF_INET6, data, text, sizeof text))
            return std::nullopt;
        return event.add("record_type", type == ns_t_a ? "A" : "AAAA").add("value", QString::fromLatin1(text));
    }
    // The exchanger's name (compressed or not) must end where the record ends.
    if (type == ns_t_mx && length > 2
        && ns_name_uncompress(ns_msg_base(message), ns_msg_end(message), data + 2, text, sizeof text) == length - 2) {
        return event.add("record_type", "MX").add("value", QString::fromUtf8(text)).add("preference", uint(ns_get16(data)));
    }
    return std::nullopt;
}

} // namespace

CDNSWrapper::CDNSWrapper(CDNSWrapperDelegate *target)
    : delegate(target)
{
}

CDNSWrapper::~CDNSWrapper()
{
    cancel();
}

void CDNSWrapper::resolveHostName(const QString &name)
{
    if (m_delivery)
        return;
    domainName = name;
    qCDebug(lcDns) << "looking up" << name;
    m_delivery = std::make_shared<CRunDelivery>();
    // The thread owns its own copies; `this` is used only inside delivered calls, which
    // run on this thread and never after cancel(), which the destructor calls.
    queryThread = QThread::create([this, delivery = m_delivery, name] {
        QList<CToolEvent> records;
        const QString text = lookupResultText(name, &records);
        if (text.isNull()) {
            delivery->post([this] {
                if (delegate)
                    delegate->didDNSLookupFailed();
            });
            return;
        }
        delivery->post([this, records] {
            if (delegate)
                delegate->didResolveRecords(records);
        });
        delivery->post([this, text] {
            if (delegate)
                delegate->didResponse(text);
        });
    });
    QObject::connect(queryThread, &QThread::finished, queryThread, &QObject::deleteLater);
    queryThread->start();
}

void CDNSWrapper::cancel()
{
    if (!m_delivery)
        return;
    m_delivery->cancel();
    m_delivery.reset();
}

QString CDNSWrapper::lookupResultText(const QString &name, QList<CToolEvent> *records)
{
    // The resolver state is per thread; a fresh lookup thread initialises its own.
    if (!(_res.options & RES_INIT) && res_init() != 0)
        return QString();

    std::vector<unsigned char> answer(kAnswerBufferSize);
    const QByteArray host = name.toUtf8();
    QByteArray parts;
    std::size_t failure = std::size(kNoAnswerReasons) - 1;
    for (const int type : { int(ns_t_a), int(ns_t_aaaa), int(ns_t_mx) })
        parts += partForType(host, type, answer, records, &failure);
    res_close();

    QString result = QStringLiteral("Start DNS Lookup\n") + QStringLiteral("Host: ") + name + QLatin1Char('\n');
    if (!parts.isEmpty())
        return result + QString::fromUtf8(parts);
    // A name that does not exist reads differently from a server that is gone.
    const NoAnswerReason &reason = kNoAnswerReasons[failure];
    if (records)
        records->append(CToolEvent("no_response").add("reason", reason.code));
    return result + QStringLiteral("\n\n\n    No Response. (%1)").arg(QLatin1String(reason.text));
}

QByteArray CDNSWrapper::answerRecordsText(const unsigned char *reply, int length, QList<CToolEvent> *records)
{
    QByteArray lines;
    ns_msg message;
    if (ns_initparse(reply, length, &message) < 0)
        return lines;
    std::vector<char> text(kRecordTextSize);
    const int count = ns_msg_count(message, ns_s_an);
    for (int index = 0; index < count; ++index) {
        ns_rr record;
        if (ns_parserr(&message, ns_s_an, index, &record) < 0)
            continue;
        std::optional<CToolEvent> event = checkedRecord(message, record);
        if (!event)
            continue;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // Still the resolver library's own presentation form, deprecated or not.
        const int printed = ns_sprintrr(&message, &record, nullptr, nullptr, text.data(), text.size());
#pragma GCC diagnostic pop
        if (printed < 0)
            continue;
        if (records)
            records->append(std::move(*event));
        lines.append(text.data(), printed);
        lines.append('\n');
    }
    return lines;
}
