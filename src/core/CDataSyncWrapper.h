#pragma once

#include "CServerItem.h"

#include <QMap>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

class CKeyValueStore;

using ServerMap = QMap<QString, std::shared_ptr<CServerItem>>;

// The saved server list, kept whole under "server_list" in the synchronised key-value
// store. Every change reads the whole list, changes it in memory and writes it back.
class CDataSyncWrapper
{
public:
    // The store the operations use; the default store unless set (tests set their own).
    static void setStore(CKeyValueStore *store);
    static CKeyValueStore *store();

    static ServerMap getAllServers();
    static void saveAllServers(const ServerMap &servers);
    static void addOneServer(const CServerItem &server);
    static void removeServers(const std::vector<std::shared_ptr<CServerItem>> &servers);

    static QVariantMap itemsToDictionary(const ServerMap &servers);
    static ServerMap dictionaryToItems(const QVariantMap &dictionary);
};
