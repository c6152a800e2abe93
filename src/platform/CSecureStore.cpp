#include "CSecureStore.h"

#include "Common/AppPaths.h"
#include "Common/AtomicFile.h"
#include "Common/Logging.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

QJsonObject readAll()
{
    QFile file(CSecureStore::path());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Changes the values of the service and writes the whole file again.
bool changeService(const std::function<void(QJsonObject &)> &change)
{
    QJsonObject all = readAll();
    QJsonObject service = all.value(QLatin1String(CSecureStore::kService)).toObject();
    change(service);
    all.insert(QLatin1String(CSecureStore::kService), service);
    const QByteArray bytes = QJsonDocument(all).toJson(QJsonDocument::Indented);
    // The owner only, whatever the old file's mode was.
    const QString error = AtomicFile::replace(CSecureStore::path(), bytes, 0600);
    if (!error.isEmpty())
        qCWarning(lcCore) << "secure store not written:" << error;
    return error.isEmpty();
}

} // namespace

QString CSecureStore::path()
{
    return AppPaths::home() + QStringLiteral("/secure_store.json");
}

std::optional<QString> CSecureStore::valueForKey(const QString &key)
{
    const QJsonValue value = readAll().value(QLatin1String(kService)).toObject().value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool CSecureStore::setValue(const QString &key, const QString &value)
{
    return changeService([&](QJsonObject &service) { service.insert(key, value); });
}

bool CSecureStore::removeKey(const QString &key)
{
    return changeService([&](QJsonObject &service) { service.remove(key); });
}
