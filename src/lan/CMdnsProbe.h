#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Asks a device's multicast DNS responder directly (a unicast question to its port 5353,
// which it answers to the asking port with the question repeated) for the name of its
// address and for the service types it announces. The answers are read with the DNS
// reply reader of the lookup tool; only PTR records owned by the asked name count.
class CMdnsProbe
{
public:
    static constexpr quint16 kPort = 5353;
    static constexpr int kTimeoutMs = 1000;
    static constexpr int kMaxServices = 32;

    // The question for the name of an IPv4 address (its d.c.b.a.in-addr.arpa PTR);
    // empty for any other text.
    static QByteArray nameQuery(quint16 id, const QString &address);
    // The question for the service types announced (_services._dns-sd._udp.local PTR).
    static QByteArray servicesQuery(quint16 id);

    // The name a reply to the name query gives, without the ".local" domain; null when
    // the reply does not answer the query or gives no name.
    static QString nameInReply(const QByteArray &reply, const QByteArray &query);
    // The service types ("_ipp._tcp") a reply to the services query gives, each once,
    // at most kMaxServices; empty when the reply does not answer the query.
    static QStringList servicesInReply(const QByteArray &reply, const QByteArray &query);

    // Ask the device at the address and wait for its reply up to kTimeoutMs. Block; any
    // thread.
    static QString askName(const QString &address);
    static QStringList askServices(const QString &address);
};
