#pragma once

#include <QByteArray>
#include <QString>

// Stateless network helpers shared by the engines.
class CNetworkHelper
{
public:
    // Numeric text of a socket address (sockaddr_in or sockaddr_in6 as the resolver or
    // recvfrom gave it); the null text when there is no data or it cannot be read.
    static QString IPAddressStringWithData(const QByteArray &addressData);
    // The canonical IPv4 name of host; the null text when it has none or the lookup
    // fails (which also prints "getaddrinfo: ..." to standard error).
    static QString CanonnameStringWithHost(const QString &host);
};
