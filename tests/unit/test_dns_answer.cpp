// The answer records of one resolver reply as the DNS transcript prints them: good
// answers in the resolver library's presentation form, and hostile replies (records that
// claim more than the message holds) that must not be read past the message's end.
#include "engines/CDNSWrapper.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

QByteArray wireName(const QByteArray &name)
{
    QByteArray wire;
    for (const QByteArray &label : name.split('.'))
        wire += char(label.size()) + label;
    return wire + '\0';
}

QByteArray u16(quint16 value)
{
    const quint16 big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&big), 2);
}

QByteArray u32(quint32 value)
{
    const quint32 big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&big), 4);
}

struct Record
{
    quint16 type;
    QByteArray rdata;
};

// A reply to an A query for t.ostrel.test with these answer records, each owned by the
// question's name (compressed) with a TTL of one hour.
QByteArray reply(const std::vector<Record> &records)
{
    QByteArray message = u16(0x1234) + u16(0x8180) + u16(1) + u16(quint16(records.size())) + u16(0) + u16(0);
    message += wireName("t.ostrel.test") + u16(1) + u16(1);
    for (const Record &record : records)
        message += u16(0xc00c) + u16(record.type) + u16(1) + u32(3600) + u16(quint16(record.rdata.size())) + record.rdata;
    return message;
}

// The reply placed so that it ends where 128 KiB that nobody may read begin (more than a
// record's 16-bit length can reach): a read past the message's end stops the test at
// once instead of printing what lies beyond it.
QByteArray linesOfReplyAtThePageEnd(const QByteArray &message,
                                     const QList<quint16> &types = CDnsLookupOptions::defaultTypes())
{
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t guard = 128 * 1024;
    void *pages = ::mmap(nullptr, page + guard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(pages, MAP_FAILED);
    auto *base = static_cast<unsigned char *>(pages);
    EXPECT_EQ(::mprotect(base + page, guard, PROT_NONE), 0);
    unsigned char *start = base + page - size_t(message.size());
    std::memcpy(start, message.constData(), size_t(message.size()));
    const QByteArray lines = CDNSWrapper::answerRecordsText(start, int(message.size()), types);
    ::munmap(pages, page + guard);
    return lines;
}

const QByteArray kA = QByteArray::fromHex("c6336414");                               // 198.51.100.20
const QByteArray kAAAA = QByteArray::fromHex("20010db8000000000000000000000020");    // 2001:db8::20
const QByteArray kMX = u16(10) + wireName("mx1.ostrel.test");

TEST(DnsAnswer, GoodAnswersInThePresentationForm)
{
    const QByteArray lines = linesOfReplyAtThePageEnd(reply({{1, kA}, {28, kAAAA}, {15, kMX}}));
    EXPECT_EQ(lines.toStdString(), "t.ostrel.test.\t\t1H IN A\t\t198.51.100.20\n"
                                   "t.ostrel.test.\t\t1H IN AAAA\t2001:db8::20\n"
                                   "t.ostrel.test.\t\t1H IN MX\t10 mx1.ostrel.test.\n");
}

// Only the asked-for types are printed, and only records that lie whole inside the
// message; every other record is skipped without a read past the message's end.
TEST(DnsAnswer, OtherTypesAndOverlongRecordsAreSkipped)
{
    const std::string aLine = "t.ostrel.test.\t\t1H IN A\t\t198.51.100.20\n";
    struct Case
    {
        const char *what;
        std::vector<Record> records;
    };
    const QByteArray tsig = wireName("hmac-md5.sig-alg.reg.int") + QByteArray(6, '\0') + u16(300) + u16(0xffff);
    const Case cases[] = {
        {"TSIG whose MAC size runs past the message", {{1, kA}, {250, tsig}}},
        {"TXT", {{16, QByteArray("\x05hello", 6)}, {1, kA}}},
        {"CNAME", {{5, wireName("other.ostrel.test")}, {1, kA}}},
        {"A of five bytes", {{1, kA + 'x'}, {1, kA}}},
        {"AAAA of four bytes", {{28, kA}, {1, kA}}},
        {"MX without a name", {{15, u16(10)}, {1, kA}}},
        // The MX name's first label runs on into the next record.
        {"MX name past its record", {{15, u16(10) + '\x03'}, {1, kA}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(linesOfReplyAtThePageEnd(reply(c.records)).toStdString(), aLine) << c.what;
}

QList<quint16> everyType()
{
    return *CDnsLookupOptions::parseTypes(CDnsLookupOptions::typeNames().join(u','));
}

QByteArray characterString(const QByteArray &text)
{
    return char(text.size()) + text;
}

struct TypeCase
{
    const char *what;
    Record record;
    const char *line;   // "" when the record must be skipped
};

// Each type a user may ask for, well formed and malformed, when all types are asked.
TEST(DnsAnswer, EachAskedTypeWellFormedOrSkipped)
{
    const QByteArray soaNames = wireName("ns1.ostrel.test") + wireName("root.ostrel.test");
    const QByteArray soaNumbers = u32(7) + u32(3600) + u32(600) + u32(86400) + u32(60);
    const QByteArray caa = QByteArray("\0\x05issue", 7) + "ca.ostrel.test";
    const TypeCase cases[] = {
        {"TXT of two strings", {16, characterString("v=spf1 -all") + characterString("x")},
         "t.ostrel.test.\t\t1H IN TXT\t\"v=spf1 -all\" \"x\"\n"},
        {"TXT whose string runs past the record", {16, QByteArray("\x09short", 6)}, ""},
        {"TXT without data", {16, QByteArray()}, ""},
        {"NS", {2, wireName("ns1.ostrel.test")}, "t.ostrel.test.\t\t1H IN NS\tns1.ostrel.test.\n"},
        {"NS name with bytes after it", {2, wireName("ns1.ostrel.test") + 'x'}, ""},
        {"CNAME", {5, wireName("other.ostrel.test")}, "t.ostrel.test.\t\t1H IN CNAME\tother.ostrel.test.\n"},
        {"PTR", {12, wireName("host.ostrel.test")}, "t.ostrel.test.\t\t1H IN PTR\thost.ostrel.test.\n"},
        {"PTR without data", {12, QByteArray()}, ""},
        {"SOA on one line", {6, soaNames + soaNumbers},
         "t.ostrel.test.\t\t1H IN SOA\tns1.ostrel.test. root.ostrel.test. 7 3600 600 86400 60\n"},
        {"SOA one number short", {6, soaNames + soaNumbers.chopped(4)}, ""},
        {"SRV", {33, u16(10) + u16(20) + u16(5060) + wireName("sip.ostrel.test")},
         "t.ostrel.test.\t\t1H IN SRV\t10 20 5060 sip.ostrel.test.\n"},
        {"SRV without a target", {33, u16(10) + u16(20) + u16(5060)}, ""},
        {"CAA", {257, caa}, "t.ostrel.test.\t\t1H IN CAA\t0 issue \"ca.ostrel.test\"\n"},
        {"CAA with quotes in its value", {257, QByteArray("\x80\x05iodef", 7) + "a\"b"},
         "t.ostrel.test.\t\t1H IN CAA\t128 iodef \"a\\\"b\"\n"},
        {"CAA whose tag runs past the record", {257, QByteArray("\0\x09issue", 7)}, ""},
        {"CAA without a tag", {257, QByteArray("\0\0", 2)}, ""},
    };
    for (const TypeCase &c : cases)
        EXPECT_EQ(linesOfReplyAtThePageEnd(reply({c.record}), everyType()).toStdString(), c.line) << c.what;
}

// Records of types not asked are left out, whatever they are.
TEST(DnsAnswer, OnlyTheAskedTypesArePrinted)
{
    const QByteArray message = reply({{1, kA}, {16, characterString("text")}, {15, kMX}});
    EXPECT_EQ(linesOfReplyAtThePageEnd(message, {16}).toStdString(), "t.ostrel.test.\t\t1H IN TXT\t\"text\"\n");
    EXPECT_EQ(linesOfReplyAtThePageEnd(message, {28}).toStdString(), "");
}

// The fuzzing input that found the TSIG over-read, from the committed corpus.
TEST(DnsAnswer, CorpusReplyWithATsigRecord)
{
    QFile file(QStringLiteral(OSTREL_DNS_CORPUS) + QStringLiteral("/tsig_mac_size.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(linesOfReplyAtThePageEnd(file.readAll()).toStdString(), "example.org.\t\t5M IN A\t\t93.184.216.34\n");
}

} // namespace
