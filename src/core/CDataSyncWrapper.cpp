#include "CDataSyncWrapper.h"

#include "platform/CKeyValueStore.h"

namespace {
const QString kServerListKey = QStringLiteral("server_list");
CKeyValueStore *g_store = nullptr;
} // namespace

void CDataSyncWrapper::setStore(CKeyValueStore *store)
{
    g_store = store;
}

CKeyValueStore *CDataSyncWrapper::store()
{
    return g_store ? g_store : CKeyValueStore::defaultStore();
}

ServerMap CDataSyncWrapper::getAllServers()
{
    const std::optional<QVariantMap> stored = store()->dictionaryForKey(kServerListKey);
    return stored ? dictionaryToItems(*stored) : ServerMap();
}

void CDataSyncWrapper::saveAllServers(const ServerMap &servers)
{
    store()->setDictionary(itemsToDictionary(servers), kServerListKey);
    store()->synchronize();
}

void CDataSyncWrapper::addOneServer(const CServerItem &server)
{
    if (server.strServerURL.isEmpty())
        return;   // a server without a host cannot be keyed
    ServerMap servers = getAllServers();
    servers.insert(server.strServerURL, std::make_shared<CServerItem>(server));
    saveAllServers(servers);
}

void CDataSyncWrapper::removeServers(const std::vector<std::shared_ptr<CServerItem>> &servers)
{
    ServerMap all = getAllServers();
    for (const auto &server : servers) {
        if (server)
            all.remove(server->strServerURL);
    }
    saveAllServers(all);
}

QVariantMap CDataSyncWrapper::itemsToDictionary(const ServerMap &servers)
{
    QVariantMap dictionary;
    for (auto it = servers.begin(); it != servers.end(); ++it) {
        if (it.value() && !it.value()->strServerURL.isEmpty())
            dictionary.insert(it.key(), it.value()->toDictionary());
    }
    return dictionary;
}

ServerMap CDataSyncWrapper::dictionaryToItems(const QVariantMap &dictionary)
{
    ServerMap servers;
    for (const QVariant &value : dictionary) {
        const QVariantMap entry = value.toMap();
        if (entry.value(QStringLiteral("host_url")).toString().isEmpty())
            continue;   // cannot be keyed
        auto server = std::make_shared<CServerItem>();
        server->fromDictionary(entry);
        servers.insert(server->strServerURL, server);
    }
    return servers;
}
