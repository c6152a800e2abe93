// The DNS exchange's own parts: the query it builds, the replies it believes and the
// server texts it takes.
#include "engines/CDnsExchange.h"

#include <gtest/gtest.h>

namespace {

TEST(DnsExchange, ServerTexts)
{
    struct Case
    {
        QString text;
        QString address;   // empty: refused
        quint16 port;
    };
    const Case cases[] = {
        {"192.0.2.53", "192.0.2.53", 53},
        {"192.0.2.53:5353", "192.0.2.53", 5353},
        {"2001:db8::53", "2001:db8::53", 53},
        {"[2001:db8::53]:5353", "2001:db8::53", 5353},
        {"[192.0.2.53]:53", "", 0},
        {"192.0.2.53:0", "", 0},
        {"192.0.2.53:65536", "", 0},
        {"ns.example:53", "", 0},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        const auto server = CDnsExchange::parseServer(c.text);
        EXPECT_EQ(server.has_value(), !c.address.isEmpty()) << c.text.toStdString();
        if (server) {
            EXPECT_EQ(server->address.toString(), c.address);
            EXPECT_EQ(server->port, c.port);
        }
    }
}

TEST(DnsExchange, QueryMessageAndTheRepliesItTakes)
{
    const QByteArray query = CDnsExchange::queryMessage(0x1234, "Host.example.", 16);
    EXPECT_EQ(query.toHex().toStdString(),
              "123401000001000000000000" "04486f7374076578616d706c6500" "00100001");
    QByteArray reply = query;
    reply[2] = char(0x81);   // QR set
    reply.replace(13, 4, "HOST");   // the question in other letter case
    EXPECT_TRUE(CDnsExchange::answers(reply, query));

    QByteArray otherId = reply;
    otherId[1] = 0x35;
    QByteArray notAReply = query;
    QByteArray otherName = reply;
    otherName[14] = 'x';
    for (const QByteArray &bad : {otherId, notAReply, otherName, reply.left(20)})
        EXPECT_FALSE(CDnsExchange::answers(bad, query)) << bad.toHex().toStdString();

    for (const QByteArray &name : {QByteArray(""), QByteArray("a..b"), QByteArray(64, 'x') + ".test",
                                   (QByteArray(49, 'y') + '.').repeated(6) + "test"})
        EXPECT_TRUE(CDnsExchange::queryMessage(1, name, 1).isEmpty()) << name.toStdString();
}

} // namespace
