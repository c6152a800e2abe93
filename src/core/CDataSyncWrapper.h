#pragma once

#include "CServerItem.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class CKeyValueStore;

using ServerMap = QMap<QString, std::shared_ptr<CServerItem>>;

// The saved server list, kept whole under "server_list" in the synchronised key-value
// store. Every change reads the whole list, changes it in memory and writes it back, as
// one step under the store's lock so that processes sharing the list lose nothing. The
// changes return false when the list could not be written.
class CDataSyncWrapper
{
public:
    // The store the operations use; the default store unless set (tests set their own).
    static void setStore(CKeyValueStore *store);
    static CKeyValueStore *store();

    static ServerMap getAllServers();
    static bool saveAllServers(const ServerMap &servers);
    // False, storing nothing, for a server without a host.
    static bool addOneServer(const CServerItem &server);
    static bool removeServers(const std::vector<std::shared_ptr<CServerItem>> &servers);
    // Any other change, as one read-modify-write under the lock: change gets the list as
    // stored now and returns false to leave it unwritten.
    static bool changeServers(const std::function<bool(ServerMap &)> &change);

    // Whether a store document holds a server list where one belongs: under
    // "server_list", when there, a dictionary of server dictionaries with texts as values.
    static bool isServerListDocument(const QJsonObject &document);
    // Whether the list file exists but cannot be read or is not a server list: it then
    // reads as empty, and the next change keeps it aside as "<file>.bak".
    static bool isListUnreadable();
    // What to tell the user about an unreadable list file.
    static QString unreadableListText();
    // Tells the user what became of a change: an alert naming the file when it could not
    // be saved, and where an unreadable list file was kept when it was saved. Returns saved.
    static bool reportSave(bool saved);

    static QVariantMap itemsToDictionary(const ServerMap &servers);
    static ServerMap dictionaryToItems(const QVariantMap &dictionary);
};
