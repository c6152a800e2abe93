#include "CNetworkHelper.h"

#include <cstdio>
#include <netdb.h>
#include <sys/socket.h>

QString CNetworkHelper::IPAddressStringWithData(const QByteArray &addressData)
{
    if (addressData.isEmpty())
        return QString();
    char host[NI_MAXHOST];
    const int result = getnameinfo(reinterpret_cast<const sockaddr *>(addressData.constData()),
                                   socklen_t(addressData.size()), host, sizeof host, nullptr, 0,
                                   NI_NUMERICHOST);
    if (result != 0)
        return QString();
    return QString::fromLatin1(host);
}

QString CNetworkHelper::CanonnameStringWithHost(const QString &host)
{
    addrinfo hints {};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *results = nullptr;
    const int result = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &results);
    if (result != 0) {
        std::fprintf(stderr, "getaddrinfo: %s\n", gai_strerror(result));
        return QString();
    }
    QString name;
    if (results && results->ai_canonname)
        name = QString::fromLatin1(results->ai_canonname);
    freeaddrinfo(results);
    return name;
}
