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

bool CDataSyncWrapper::changeServers(const std::function<bool(ServerMap &)> &change)
{
    return store()->changeDictionary(kServerListKey, [&](QVariantMap &stored) {
        ServerMap servers = dictionaryToItems(stored);
        if (!change(servers))
            return false;
        stored = itemsToDictionary(servers);
        return true;
    });
}

ServerMap CDataSyncWrapper::getAllServers()
{
    const std::optional<QVariantMap> stored = store()->dictionaryForKey(kServerListKey);
    return stored ? dictionaryToItems(*stored) : ServerMap();
}

bool CDataSyncWrapper::saveAllServers(const ServerMap &servers)
{
    return changeServers([&](ServerMap &all) {
        all = servers;
        return true;
    });
}

bool CDataSyncWrapper::addOneServer(const CServerItem &server)
{
    if (server.strServerURL.isEmpty())
        return false;   // a server without a host cannot be keyed
    return changeServers([&](ServerMap &all) {
        all.insert(server.strServerURL, std::make_shared<CServerItem>(server));
        return true;
    });
}

bool CDataSyncWrapper::removeServers(const std::vector<std::shared_ptr<CServerItem>> &servers)
{
    return changeServers([&](ServerMap &all) {
        for (const auto &server : servers) {
            if (server)
                all.remove(server->strServerURL);
        }
        return true;
    });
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
