#pragma once

#include "CBaseItem.h"

#include <QString>
#include <QVariantMap>
#include <cstdint>

// A saved server: a host with an optional port specification, display name and whois
// server. Its dictionary form is what the server list file holds.
class CServerItem : public CBaseItem
{
public:
    int64_t nServerID = 0;
    QString strServerURL;
    QString strServerPort;      // null = no port text at all
    int32_t nServerPortType = 0;
    QString strWhoisServer;
    QString strServerName;

    void updateServerURL(const QString &url);

    void checkServerPortType();
    uint32_t serverPort() const;
    uint32_t minServerPort() const;
    uint32_t maxServerPort() const;
    void singleServerPort(uint32_t port);
    void rangeServerFromPort(uint32_t from, uint32_t to);

    // "host_url", "host_port" always; "host_name", "whois_server" when not empty.
    QVariantMap toDictionary() const;
    void fromDictionary(const QVariantMap &dictionary);
};
