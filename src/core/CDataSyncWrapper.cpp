#include "CDataSyncWrapper.h"

#include "platform/CKeyValueStore.h"

#include <functional>

namespace {
const QString kServerListKey = QStringLiteral("server_list");
CKeyValueStore *g_store = nullptr;

// One read-modify-write of the whole list under the store's lock.
bool changeServers(const std::function<void(ServerMap &)> &change)
{
    return CDataSyncWrapper::store()->changeDictionary(kServerListKey, [&](QVariantMap &stored) {
        ServerMap servers = CDataSyncWrapper::dictionaryToItems(stored);
        change(servers);
        stored = CDataSyncWrapper::itemsToDictionary(servers);
    });
}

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

bool CDataSyncWrapper::saveAllServers(const ServerMap &servers)
{
    return changeServers([&](ServerMap &all) { all = servers; });
}

bool CDataSyncWrapper::addOneServer(const CServerItem &server)
{
    if (server.strServerURL.isEmpty())
        return false;   // a server without a host cannot be keyed
    return changeServers([&](ServerMap &all) {
        all.insert(server.strServerURL, std::make_shared<CServerItem>(server));
    });
}

bool CDataSyncWrapper::removeServers(const std::vector<std::shared_ptr<CServerItem>> &servers)
{
    return changeServers([&](ServerMap &all) {
        for (const auto &server : servers) {
            if (server)
                all.remove(server->strServerURL);
        }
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
