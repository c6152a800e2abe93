#include "CNetbiosProbe.h"

#include "engines/CDnsExchange.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

constexpr int kHeaderSize = 12;
constexpr quint16 kTypeNodeStatus = 0x0021;
constexpr quint16 kClassInternet = 0x0001;
constexpr quint16 kFlagResponse = 0x8000;
constexpr quint16 kOpcodeAndRcode = 0x780f;
constexpr int kEncodedNameSize = 32;   // 16 bytes, a letter per half byte
constexpr int kMaxLabelSize = 63;
constexpr int kNameSize = 15;          // then one suffix byte, then two bytes of flags
constexpr int kEntrySize = 18;
constexpr quint16 kFlagGroup = 0x8000;
constexpr quint16 kFlagsUnusable = 0x1800;   // being deregistered, or in conflict
constexpr quint8 kSuffixWorkstation = 0x00;
constexpr quint8 kSuffixFileServer = 0x20;

QByteArray bigEndian16(quint16 value)
{
    const quint16 big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&big), 2);
}

// Reads a reply front to back; every read past its end fails, and the reader stays failed.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    qsizetype at() const { return m_at; }
    bool skip(qsizetype count)
    {
        m_ok = m_ok && count >= 0 && count <= m_bytes.size() - m_at;
        if (m_ok)
            m_at += count;
        return m_ok;
    }
    quint8 byte()
    {
        const qsizetype from = m_at;
        return skip(1) ? quint8(m_bytes[from]) : 0;
    }
    quint16 number16()
    {
        const qsizetype from = m_at;
        return skip(2) ? qFromBigEndian<quint16>(m_bytes.constData() + from) : 0;
    }
    // A name as labels ending in an empty one, or ending in a pointer to an earlier name
    // (not followed: only its length matters here).
    bool skipName()
    {
        for (;;) {
            const quint8 length = byte();
            if (!m_ok)
                return false;
            if (length == 0)
                return true;
            if ((length & 0xc0) == 0xc0)
                return skip(1);
            if (length > kMaxLabelSize)
                return m_ok = false;
            if (!skip(length))
                return false;
        }
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// The name of a table entry: its 15 bytes without the padding; null when it holds
// control characters.
QString entryName(const char *bytes)
{
    int length = kNameSize;
    while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == '\0'))
        --length;
    for (int i = 0; i < length; ++i) {
        if (quint8(bytes[i]) < 0x20 || quint8(bytes[i]) == 0x7f)
            return QString();
    }
    return length ? QString::fromLatin1(bytes, length) : QString();
}

} // namespace

QByteArray CNetbiosProbe::statusRequest(quint16 id)
{
    // "*" padded with zero bytes to 16, each half byte a letter from 'A'.
    QByteArray name(1, char(kEncodedNameSize));
    for (int i = 0; i < 16; ++i) {
        const quint8 byte = i == 0 ? quint8('*') : 0;
        name += char('A' + (byte >> 4));
        name += char('A' + (byte & 0x0f));
    }
    name += '\0';
    return bigEndian16(id) + bigEndian16(0) + bigEndian16(1) + QByteArray(6, '\0') + name + bigEndian16(kTypeNodeStatus)
        + bigEndian16(kClassInternet);
}

std::optional<CNetbiosProbe::Names> CNetbiosProbe::namesInReply(const QByteArray &reply, quint16 id)
{
    Reader reader(reply);
    const quint16 replyId = reader.number16();
    const quint16 flags = reader.number16();
    const quint16 questions = reader.number16();
    const quint16 answers = reader.number16();
    reader.skip(kHeaderSize - 8);
    if (!reader.ok() || replyId != id || !(flags & kFlagResponse) || (flags & kOpcodeAndRcode) || answers == 0)
        return std::nullopt;
    for (quint16 i = 0; i < questions; ++i) {
        reader.skipName();
        reader.skip(4);
    }
    reader.skipName();
    const quint16 type = reader.number16();
    const quint16 recordClass = reader.number16();
    reader.skip(4);   // time to live
    const quint16 dataLength = reader.number16();
    const qsizetype dataStart = reader.at();
    if (!reader.ok() || type != kTypeNodeStatus || recordClass != kClassInternet
        || dataLength > reply.size() - dataStart)
        return std::nullopt;
    const int count = dataLength > 0 ? quint8(reply[dataStart]) : 0;
    if (1 + qsizetype(count) * kEntrySize > dataLength)
        return std::nullopt;
    Names names;
    QString fileServerName;
    for (int i = 0; i < count; ++i) {
        const char *entry = reply.constData() + dataStart + 1 + i * kEntrySize;
        const quint8 suffix = quint8(entry[kNameSize]);
        const quint16 entryFlags = qFromBigEndian<quint16>(entry + kNameSize + 1);
        const QString name = entryName(entry);
        if (name.isNull() || (entryFlags & kFlagsUnusable))
            continue;
        const bool group = entryFlags & kFlagGroup;
        if (group && suffix == kSuffixWorkstation && names.workgroup.isNull())
            names.workgroup = name;
        else if (!group && suffix == kSuffixWorkstation && names.name.isNull())
            names.name = name;
        else if (!group && suffix == kSuffixFileServer && fileServerName.isNull())
            fileServerName = name;
    }
    if (names.name.isNull())
        names.name = fileServerName;
    if (names.name.isNull() && names.workgroup.isNull())
        return std::nullopt;
    return names;
}

CNetbiosProbe::Names CNetbiosProbe::ask(const QString &address)
{
    const QHostAddress peer(address);
    if (peer.protocol() != QAbstractSocket::IPv4Protocol)
        return {};
    const quint16 id = quint16(QRandomGenerator::global()->bounded(0x10000));
    const QByteArray reply = CDnsExchange::exchangeOverUdp(
        {peer, kPort}, statusRequest(id), QDeadlineTimer(kTimeoutMs),
        [id](const QByteArray &answer) { return namesInReply(answer, id).has_value(); });
    return namesInReply(reply, id).value_or(Names());
}
