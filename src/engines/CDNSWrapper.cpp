#include "CDNSWrapper.h"

#include "Common/Logging.h"
#include "CDnsExchange.h"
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

constexpr int kRecordTextSize = 40960;
constexpr quint16 kTypeCAA = 257;

// Why a lookup found nothing, the most telling first: a name that cannot be asked, then
// the server's own answers, then silence, then a name without records of the types.
enum class Failure { InvalidName, NxDomain, ServFail, Refused, OtherRcode, TimedOut, NoRecords };

struct FailureReason
{
    const char *code;   // for the JSON output
    const char *text;   // shown after "No Response."; null: the rcode's name
};

constexpr FailureReason kFailureReasons[] = {
    {"invalid_name", "invalid name"}, {"no_such_name", "NXDOMAIN"}, {"server_failed", "SERVFAIL"},
    {"refused", "REFUSED"},           {"server_error", nullptr},    {"timeout", "time-out"},
    {"no_records", "no records"},
};

struct WorstFailure
{
    Failure failure = Failure::NoRecords;
    int rcode = 0;

    void note(Failure seen, int seenRcode = 0)
    {
        if (seen < failure)
            *this = {seen, seenRcode};
    }
};

Failure failureOfRcode(int rcode)
{
    switch (rcode) {
    case ns_r_nxdomain:
        return Failure::NxDomain;
    case ns_r_servfail:
        return Failure::ServFail;
    case ns_r_refused:
        return Failure::Refused;
    default:
        return Failure::OtherRcode;
    }
}

// The answer records of one query type: "\n" and a line per record, or nothing when the
// query failed or found no record (what went wrong goes to *failure).
QByteArray partForType(const QList<CDnsExchange::Server> &servers, const QByteArray &name, quint16 type,
                       const CDnsLookupOptions &options, const CDnsExchange::Patience &patience,
                       QList<CToolEvent> *records, WorstFailure *failure)
{
    const CDnsExchange::Result result = CDnsExchange::ask(servers, name, type, options.tcp, patience);
    if (result.outcome == CDnsExchange::Outcome::InvalidName) {
        failure->note(Failure::InvalidName);
        return {};
    }
    if (result.outcome == CDnsExchange::Outcome::TimedOut) {
        failure->note(Failure::TimedOut);
        return {};
    }
    if (result.rcode != ns_r_noerror) {
        failure->note(failureOfRcode(result.rcode), result.rcode);
        return {};
    }
    const auto *reply = reinterpret_cast<const unsigned char *>(result.reply.constData());
    if (ns_get16(reply + 6) == 0)   // the answer count: the name has no such record
        return {};
    return QByteArray("\n") + CDNSWrapper::answerRecordsText(reply, int(result.reply.size()), options.types, records);
}

// The length of the (possibly compressed) name at data, or -1 when it is not well formed
// inside the message; its presentation form goes to text.
int nameAt(const ns_msg &message, const unsigned char *data, char *text, std::size_t size)
{
    return ns_name_uncompress(ns_msg_base(message), ns_msg_end(message), data, text, size);
}

QString textOf(const unsigned char *data, int length)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), length);
}

// One record's data inside its message.
struct RecordData
{
    const ns_msg &message;
    int type;
    const unsigned char *data;
    int length;
};

bool readAddress(const RecordData &record, CToolEvent &event)
{
    const bool v4 = record.type == ns_t_a;
    char text[INET6_ADDRSTRLEN];
    if (record.length != (v4 ? 4 : 16) || !::inet_ntop(v4 ? AF_INET : AF_INET6, record.data, text, sizeof text))
        return false;
    event.add("value", QString::fromLatin1(text));
    return true;
}

// NS, CNAME, PTR: one name that fills the record.
bool readName(const RecordData &record, CToolEvent &event)
{
    char text[NS_MAXDNAME];
    if (record.length == 0 || nameAt(record.message, record.data, text, sizeof text) != record.length)
        return false;
    event.add("value", QString::fromUtf8(text));
    return true;
}

// MX and SRV: 16-bit numbers, then the exchanger's or target's name (compressed or not),
// which must end where the record ends.
bool readNumbersAndName(const RecordData &record, CToolEvent &event)
{
    const bool mx = record.type == ns_t_mx;
    const int fixed = mx ? 2 : 6;
    char text[NS_MAXDNAME];
    if (record.length <= fixed || nameAt(record.message, record.data + fixed, text, sizeof text) != record.length - fixed)
        return false;
    event.add("value", QString::fromUtf8(text)).add(mx ? "preference" : "priority", uint(ns_get16(record.data)));
    if (!mx)
        event.add("weight", uint(ns_get16(record.data + 2))).add("port", uint(ns_get16(record.data + 4)));
    return true;
}

// Two names and five 32-bit numbers.
bool readSoa(const RecordData &record, CToolEvent &event)
{
    char server[NS_MAXDNAME];
    char mailbox[NS_MAXDNAME];
    const int first = nameAt(record.message, record.data, server, sizeof server);
    const int next = first > 0 && first < record.length
        ? nameAt(record.message, record.data + first, mailbox, sizeof mailbox) : -1;
    if (next <= 0 || first + next + 5 * NS_INT32SZ != record.length)
        return false;
    event.add("value", QString::fromUtf8(server)).add("mailbox", QString::fromUtf8(mailbox))
        .add("serial", qulonglong(ns_get32(record.data + first + next)));
    return true;
}

// Character strings, each after its length byte, filling the record exactly.
bool readTxt(const RecordData &record, CToolEvent &event)
{
    QString joined;
    int at = 0;
    while (at < record.length) {
        const int size = record.data[at];
        if (at + 1 + size > record.length)
            return false;
        joined += textOf(record.data + at + 1, size);
        at += 1 + size;
    }
    event.add("value", joined);
    return record.length > 0;
}

// Flags, a tag of at least one byte after its length, and the value filling the rest.
bool readCaa(const RecordData &record, CToolEvent &event)
{
    const unsigned char *data = record.data;
    if (record.length < 2 || data[1] == 0 || 2 + data[1] > record.length)
        return false;
    event.add("value", textOf(data + 2 + data[1], record.length - 2 - data[1]))
        .add("flags", uint(data[0])).add("tag", textOf(data + 2, data[1]));
    return true;
}

// The record as an event when its data is well formed for its type and lies whole inside
// the message; nothing for any other record. Only such records reach ns_sprintrr, which
// believes the lengths written inside a record's data (a TSIG record's MAC size sends it
// far past the message).
std::optional<CToolEvent> checkedRecord(const ns_msg &message, const ns_rr &record)
{
    static const std::pair<int, bool (*)(const RecordData &, CToolEvent &)> kReaders[] = {
        {ns_t_a, readAddress},  {ns_t_aaaa, readAddress}, {ns_t_mx, readNumbersAndName}, {ns_t_srv, readNumbersAndName},
        {ns_t_ns, readName},    {ns_t_cname, readName},   {ns_t_ptr, readName},          {ns_t_soa, readSoa},
        {ns_t_txt, readTxt},    {kTypeCAA, readCaa},
    };
    const RecordData data{message, ns_rr_type(record), ns_rr_rdata(record), ns_rr_rdlen(record)};
    if (data.data < ns_msg_base(message) || data.length > ns_msg_end(message) - data.data)
        return std::nullopt;
    const auto reader = std::find_if(std::begin(kReaders), std::end(kReaders),
                                     [&](const auto &entry) { return entry.first == data.type; });
    if (reader == std::end(kReaders))
        return std::nullopt;
    CToolEvent event("record");
    event.add("name", QString::fromUtf8(ns_rr_name(record))).add("ttl", uint(ns_rr_ttl(record)))
        .add("record_type", CDnsLookupOptions::typeName(quint16(data.type)));
    if (!reader->second(data, event))
        return std::nullopt;
    return event;
}

// The record's data as the line shows it where ns_sprintrr's own form is not one line
// of text: SOA (spread over lines with comments) and CAA (a type it prints as hex).
std::optional<QByteArray> ownDataText(const CToolEvent &event, const unsigned char *data, int length)
{
    const QString type = event.value(QStringLiteral("record_type")).toString();
    if (type == u"CAA") {
        const int tagEnd = 2 + data[1];
        QByteArray value = QByteArray(reinterpret_cast<const char *>(data + tagEnd), length - tagEnd);
        value.replace('\\', "\\\\").replace('"', "\\\"");
        return QByteArray::number(data[0]) + ' ' + QByteArray(reinterpret_cast<const char *>(data + 2), data[1]) + " \""
            + value + '"';
    }
    if (type == u"SOA") {
        QByteArray text = event.value(QStringLiteral("value")).toString().toUtf8() + ". "
            + event.value(QStringLiteral("mailbox")).toString().toUtf8() + '.';
        for (const unsigned char *number = data + length - 5 * NS_INT32SZ; number < data + length; number += NS_INT32SZ)
            text += ' ' + QByteArray::number(qulonglong(ns_get32(number)));
        return text;
    }
    return std::nullopt;
}

// A line as ns_sprintrr printed it (owner, TTL, class, type, data) with the data given:
// the type's field and the tabs after it are kept, its text becomes the mnemonic.
QByteArray withOwnData(const QByteArray &printed, int type, const QString &mnemonic, const QByteArray &data)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The type's text as ns_sprintrr wrote it.
    const QByteArray field = QByteArray(" IN ") + p_type(type);
#pragma GCC diagnostic pop
    qsizetype start = printed.indexOf(field + '\t');
    if (start < 0)
        return {};
    qsizetype end = start + field.size();
    while (end < printed.size() && printed[end] == '\t')
        ++end;
    const QByteArray tabs = printed.mid(start + field.size(), end - start - field.size());
    return printed.left(start) + " IN " + mnemonic.toLatin1() + tabs + data;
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

void CDNSWrapper::resolveHostName(const QString &name, const CDnsLookupOptions &options)
{
    if (m_delivery)
        return;
    domainName = name;
    qCDebug(lcDns) << "looking up" << name;
    m_delivery = std::make_shared<CRunDelivery>();
    // The thread owns its own copies; `this` is used only inside delivered calls, which
    // run on this thread and never after cancel(), which the destructor calls.
    queryThread = QThread::create([this, delivery = m_delivery, name, options] {
        QList<CToolEvent> records;
        const QString text = lookupResultText(name, options, &records);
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

QString CDNSWrapper::lookupResultText(const QString &name, const CDnsLookupOptions &options, QList<CToolEvent> *records)
{
    CDnsExchange::Patience patience;
    QList<CDnsExchange::Server> servers = CDnsExchange::systemServers(&patience);
    if (!options.server.isEmpty()) {
        const std::optional<CDnsExchange::Server> chosen = CDnsExchange::parseServer(options.server);
        servers = chosen ? QList<CDnsExchange::Server>{*chosen} : QList<CDnsExchange::Server>{};
    } else if (servers.isEmpty()) {
        return QString();
    }
    // A reverse lookup asks for the name of the address; anything else is asked as typed.
    const std::optional<QByteArray> reverse = options.reverse ? CDnsLookupOptions::reverseName(name) : std::nullopt;
    const QByteArray asked = reverse ? *reverse : name.toUtf8();
    QByteArray parts;
    WorstFailure failure;
    for (const quint16 type : options.types)
        parts += partForType(servers, asked, type, options, patience, records, &failure);

    QString result = QStringLiteral("Start DNS Lookup\n") + QStringLiteral("Host: ") + name + QLatin1Char('\n');
    if (!parts.isEmpty())
        return result + QString::fromUtf8(parts);
    const FailureReason &reason = kFailureReasons[int(failure.failure)];
    const QString why = reason.text ? QLatin1String(reason.text) : CDnsExchange::rcodeName(failure.rcode);
    if (records)
        records->append(CToolEvent("no_response").add("reason", reason.code).add("text", why));
    return result + QStringLiteral("\n\n\n    No Response. (%1)").arg(why);
}

QByteArray CDNSWrapper::answerRecordsText(const unsigned char *reply, int length, const QList<quint16> &types,
                                          QList<CToolEvent> *records)
{
    QByteArray lines;
    ns_msg message;
    if (ns_initparse(reply, length, &message) < 0)
        return lines;
    std::vector<char> text(kRecordTextSize);
    const int count = ns_msg_count(message, ns_s_an);
    for (int index = 0; index < count; ++index) {
        ns_rr record;
        if (ns_parserr(&message, ns_s_an, index, &record) < 0 || !types.contains(quint16(ns_rr_type(record))))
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
        QByteArray line(text.data(), printed);
        if (const auto data = ownDataText(*event, ns_rr_rdata(record), ns_rr_rdlen(record))) {
            line = withOwnData(line, ns_rr_type(record), event->value(QStringLiteral("record_type")).toString(), *data);
            if (line.isEmpty())
                continue;
        }
        if (records)
            records->append(std::move(*event));
        lines += line + '\n';
    }
    return lines;
}
