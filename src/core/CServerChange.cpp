#include "CServerChange.h"

#include "CPortListParser.h"
#include "Common/LocalizedStrings.h"

CServerChange::Field CServerChange::invalidField(QString *warningKey) const
{
    if (name && name->isEmpty()) {
        *warningKey = QStringLiteral("Server_Name_Required");
        return Field::Name;
    }
    if (host && host->trimmed().isEmpty()) {
        *warningKey = QStringLiteral("Host_Name_Required");
        return Field::Host;
    }
    if (ports && !ports->isEmpty() && !CPortListParser::isValid(*ports)) {
        *warningKey = QStringLiteral("RecentTaskView_Port_Error_Key");
        return Field::Ports;
    }
    return Field::None;
}

bool CServerChange::applyTo(ServerMap &all, const std::shared_ptr<CServerItem> &server, QString *problem) const
{
    const QString oldHost = server->strServerURL;
    const bool listed = all.value(oldHost) == server;
    const QString newHost = host ? host->trimmed() : oldHost;
    if (!listed || newHost != oldHost) {
        if (all.contains(newHost)) {
            *problem = LocalizedStrings::format(QStringLiteral("Server_Host_Taken_Key"), newHost);
            return false;
        }
        if (listed)
            all.remove(oldHost);
        if (server->strServerName == oldHost)
            server->strServerName = newHost;
        server->updateServerURL(newHost);
    }
    if (name)
        server->strServerName = *name;
    if (ports) {
        server->strServerPort = *ports;
        server->checkServerPortType();
    }
    if (whois)
        server->strWhoisServer = *whois;
    all.insert(server->strServerURL, server);
    return true;
}
