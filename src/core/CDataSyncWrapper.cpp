#include "CDataSyncWrapper.h"

#include "CAlertViewManager.h"
#include "Common/LocalizedStrings.h"
#include "platform/CKeyValueStore.h"

namespace {
const QString kServerListKey = QStringLiteral("server_list");
CKeyValueStore *g_store = nullptr;
} // namespace

void CDataSyncWrapper::setStore(CKeyValueStore *store)
{
    g_store = store;
    if (g_store)
        g_store->setDocumentCheck(isServerListDocument);
}

CKeyValueStore *CDataSyncWrapper::store()
{
    if (g_store)
        return g_store;
    static CKeyValueStore *checked = [] {
        CKeyValueStore::defaultStore()->setDocumentCheck(isServerListDocument);
        return CKeyValueStore::defaultStore();
    }();
    return checked;
}

bool CDataSyncWrapper::isServerListDocument(const QJsonObject &document)
{
    if (!document.contains(kServerListKey))
        return true;
    const QJsonValue list = document.value(kServerListKey);
    if (!list.isObject())
        return false;
    for (const QJsonValue &entry : list.toObject()) {
        if (!entry.isObject())
            return false;
        const QJsonObject fields = entry.toObject();
        for (const QJsonValue &field : fields) {
            if (!field.isString())
                return false;
        }
    }
    return true;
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

bool CDataSyncWrapper::isListUnreadable()
{
    return store()->isUnreadable();
}

QString CDataSyncWrapper::unreadableListText()
{
    return LocalizedStrings::format(QStringLiteral("Server_List_Unreadable_Key"), store()->path());
}

bool CDataSyncWrapper::reportSave(bool saved)
{
    CAlertViewManager *alerts = CAlertViewManager::sharedInstance();
    if (!saved)
        alerts->reportFailedSave(store()->path());
    else if (!store()->lastBackup().isEmpty())
        alerts->reportProblem(LocalizedStrings::format(QStringLiteral("Server_List_Kept_Key"), store()->lastBackup()),
                             true);
    return saved;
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
