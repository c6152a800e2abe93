#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One DNS question and its reply, over UDP or TCP, blocking the calling thread: the query
// message is built here, sent to each server in turn, and a reply is believed only when
// it carries the query's identifier and repeats its question. A UDP reply cut short
// (TC bit) is asked again over TCP, as the stub resolver does.
class CDnsExchange
{
public:
    struct Server
    {
        QHostAddress address;
        quint16 port = 53;
    };

    enum class Outcome {
        Answered,      // reply holds a reply; its rcode may still be an error
        TimedOut,      // no server answered in time (or none could be reached)
        InvalidName,   // the name cannot be put into a query (empty label, too long)
    };

    struct Result
    {
        Outcome outcome = Outcome::TimedOut;
        QByteArray reply;
        int rcode = 0;   // of the reply, when answered
    };

    // How long to wait for one answer and how often to ask each server.
    struct Patience
    {
        int timeoutMs = 5000;
        int attempts = 2;
    };

    // "IP", "IP:PORT" or "[IPv6]:PORT"; nothing when the text is none of these.
    static std::optional<Server> parseServer(const QString &text);
    // The name servers of the system's resolver configuration, with its time-out and
    // attempts. Empty when the resolver cannot be initialised.
    static QList<Server> systemServers(Patience *patience);
    // The query message for name (dotted, a final dot allowed), class IN, with the
    // recursion-desired bit; empty when the name is not a valid DNS name.
    static QByteArray queryMessage(quint16 id, const QByteArray &name, quint16 type);
    // Whether reply answers query: its identifier, the QR bit and the same question.
    static bool answers(const QByteArray &reply, const QByteArray &query);
    // A socket of the server's family (SOCK_STREAM or SOCK_DGRAM) connected to it, or -1.
    // A TCP connection that is not made before the deadline counts as failed.
    static int connectedSocket(const Server &server, int type, const QDeadlineTimer &deadline);
    // One datagram to the server and the first reply that accepts takes, before the
    // deadline; empty when none came or the port is closed. Datagrams accepts refuses are
    // dropped. Blocks; DNS-like protocols over UDP (multicast DNS, NetBIOS) use it too.
    static QByteArray exchangeOverUdp(const Server &server, const QByteArray &query, const QDeadlineTimer &deadline,
                                      const std::function<bool(const QByteArray &reply)> &accepts);
    // "NXDOMAIN", "SERVFAIL", "REFUSED", … for an rcode.
    static QString rcodeName(int rcode);

    // Asks the servers in order until one gives a reply other than SERVFAIL, REFUSED or
    // NOTIMP (those move on to the next server; the last such reply is kept).
    static Result ask(const QList<Server> &servers, const QByteArray &name, quint16 type, bool tcp,
                      const Patience &patience);
};
