// The server list file as another machine or process may have left it.
#include "core/CDataSyncWrapper.h"
#include "platform/CKeyValueStore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QJsonObject> document = CKeyValueStore::parseDocument(bytes, CDataSyncWrapper::isServerListDocument);
    if (!document)
        return 0;
    const QVariantMap stored = document->value(QStringLiteral("server_list")).toObject().toVariantMap();
    const ServerMap servers = CDataSyncWrapper::dictionaryToItems(stored);
    for (const auto &server : servers) {
        server->serverPort();
        server->minServerPort();
        server->maxServerPort();
    }
    // What is read back from a written list is what was written.
    const ServerMap again = CDataSyncWrapper::dictionaryToItems(CDataSyncWrapper::itemsToDictionary(servers));
    if (again.keys() != servers.keys())
        std::abort();
    return 0;
}
