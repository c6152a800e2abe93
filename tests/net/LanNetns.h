#pragma once

// A LAN of namespaces for the LAN tests (scripts/netns-lan.sh): a gateway with a bridge
// and a DNS server, answering hosts, a silent host, and the client that scans.
#include "support/ScriptedNamespaces.h"
#include "support/CliProcess.h"
#include "support/TempHome.h"

#include "lan/CLanScanWrapper.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

inline const QString kGatewayMac = QStringLiteral("02:4F:53:00:00:01");

// One datagram received on UDP port 60000 in a namespace: its bytes and the address it
// was sent to.
struct Received
{
    QByteArray payload;
    QString destination;
};

inline Received receiveOneWake(const QString &namespaceName, std::atomic<bool> &listening)
{
    Received received;
    if (!enterNamespace(namespaceName)) {
        listening = true;
        return received;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    timeval timeout {3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(CLanScanWrapper::kWakeOnLanPort);
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    listening = true;
    char buffer[512];
    char control[256];
    iovec part {buffer, sizeof buffer};
    msghdr message {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = ::recvmsg(fd, &message, 0);
    if (size >= 0) {
        received.payload = QByteArray(buffer, size);
        for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
                char text[INET_ADDRSTRLEN] = {};
                ::inet_ntop(AF_INET, &reinterpret_cast<in_pktinfo *>(CMSG_DATA(header))->ipi_addr, text, sizeof text);
                received.destination = QString::fromLatin1(text);
            }
        }
    }
    ::close(fd);
    return received;
}

// The fixture over any test base that makes a fresh home (the plain one, or the app's).
template <typename Base = TempHomeTest>
class LanNetnsOn : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "network namespaces need root";
        m_tag = QStringLiteral("olan%1").arg(::getpid());
        m_lan = std::make_unique<ScriptedNamespaces>(OSTREL_NETNS_LAN, m_tag);
        ASSERT_TRUE(m_lan->build());
    }
    void TearDown() override
    {
        m_lan.reset();
        Base::TearDown();
    }

    int script(const QStringList &arguments) const { return m_lan->run(arguments); }
    QString ns(const char *member) const { return m_tag + u'-' + QLatin1String(member); }
    int ip(const QStringList &arguments) const { return QProcess::execute(QStringLiteral("ip"), arguments); }

    // ostrel-cli inside the client's namespace, with the guard on.
    CliResult cliInClient(const QStringList &arguments) const
    {
        QProcess cli;
        cli.start(QStringLiteral("ip"), QStringList{"netns", "exec", ns("c"), "env", "OSTREL_TEST_GUARD=1",
                                                    QStringLiteral(OSTREL_CLI)} + arguments);
        EXPECT_TRUE(cli.waitForFinished(60000));
        return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                QString::fromUtf8(cli.readAllStandardError())};
    }

    // Moves the test's main thread into the client's namespace until the test ends.
    void enterClient()
    {
        ASSERT_TRUE(m_lan->enter(ns("c")));
    }

    // The process keeps the machine's resolver settings: in the client, its name servers
    // become unreachable, so the scan's reverse lookups fail at once instead of waiting
    // while the default route (which names the network) stays.
    void blockMachineNameServers() const
    {
        for (const QHostAddress &server : machineNameServers()) {
            if (server.isLoopback())
                continue;
            ASSERT_EQ(ip({"-n", ns("c"), family(server), "route", "add", "unreachable", server.toString()}), 0);
        }
    }

    // The machine's name servers take the client's name but never answer: each address
    // is the client's own, held by a socket nobody reads. Call it in the client (enterClient).
    std::vector<std::unique_ptr<QUdpSocket>> silenceMachineNameServers() const
    {
        std::vector<std::unique_ptr<QUdpSocket>> sockets;
        for (const QHostAddress &server : machineNameServers()) {
            if (!server.isLoopback()) {
                const QString prefix = server.protocol() == QAbstractSocket::IPv6Protocol ? "/128" : "/32";
                EXPECT_EQ(ip({"-n", ns("c"), family(server), "addr", "add", server.toString() + prefix, "dev", "lo"}),
                          0);
            }
            auto socket = std::make_unique<QUdpSocket>();
            if (socket->bind(server, 53))
                sockets.push_back(std::move(socket));
        }
        return sockets;
    }

    static QList<QHostAddress> machineNameServers()
    {
        QList<QHostAddress> servers;
        QFile settings(QStringLiteral("/etc/resolv.conf"));
        EXPECT_TRUE(settings.open(QIODevice::ReadOnly));
        for (const QByteArray &line : settings.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            const QHostAddress server(QString::fromLatin1(words.value(1)));
            if (words.value(0) == "nameserver" && !server.isNull())
                servers.append(server);
        }
        return servers;
    }
    static QString family(const QHostAddress &address)
    {
        return address.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("-6") : QStringLiteral("-4");
    }

    QString m_tag;
    std::unique_ptr<ScriptedNamespaces> m_lan;
};

using LanNetns = LanNetnsOn<>;
