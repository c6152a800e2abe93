#include "QmlSettings.h"

#include "Common/LocalizedStrings.h"
#include "platform/CUserDefaults.h"

QVariantList QmlSettings::entries() const
{
    QVariantList list;
    for (const CSetting &setting : CUserDefaults::settings()) {
        const QString key = QString::fromLatin1(setting.key);
        list << QVariantMap{{QStringLiteral("key"), key},
                            {QStringLiteral("label"), LocalizedStrings::text(QString::fromLatin1(setting.labelKey))},
                            {QStringLiteral("value"), CUserDefaults::settingValue(key)},
                            {QStringLiteral("builtIn"), CUserDefaults::builtInValue(key)}};
    }
    return list;
}

QString QmlSettings::value(const QString &key) const
{
    return CUserDefaults::settingValue(key);
}

QString QmlSettings::change(const QString &key, const QString &value) const
{
    return CUserDefaults::changeSetting(key, value);
}
