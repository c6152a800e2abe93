#include "CServerItem.h"

#include "CPortText.h"

void CServerItem::updateServerURL(const QString &url)
{
    strServerURL = url;
    itemTitle = url;
}

void CServerItem::checkServerPortType()
{
    nServerPortType = CPortText::kind(strServerPort);
}

uint32_t CServerItem::serverPort() const { return CPortText::single(strServerPort); }
uint32_t CServerItem::minServerPort() const { return CPortText::rangeMin(strServerPort); }
uint32_t CServerItem::maxServerPort() const { return CPortText::rangeMax(strServerPort); }

void CServerItem::singleServerPort(uint32_t port)
{
    strServerPort = CPortText::singleText(port);
    checkServerPortType();
}

void CServerItem::rangeServerFromPort(uint32_t from, uint32_t to)
{
    strServerPort = CPortText::rangeText(from, to);
    checkServerPortType();
}

QVariantMap CServerItem::toDictionary() const
{
    QVariantMap dictionary{
        {QStringLiteral("host_url"), strServerURL},
        {QStringLiteral("host_port"), strServerPort.isNull() ? QStringLiteral("") : strServerPort},
    };
    if (!strServerName.isEmpty())
        dictionary.insert(QStringLiteral("host_name"), strServerName);
    if (!strWhoisServer.isEmpty())
        dictionary.insert(QStringLiteral("whois_server"), strWhoisServer);
    return dictionary;
}

void CServerItem::fromDictionary(const QVariantMap &dictionary)
{
    updateServerURL(dictionary.value(QStringLiteral("host_url")).toString());
    if (dictionary.contains(QStringLiteral("host_port"))) {
        strServerPort = dictionary.value(QStringLiteral("host_port")).toString();
        if (strServerPort.isNull())
            strServerPort = QStringLiteral("");
        checkServerPortType();
    }
    const QString name = dictionary.value(QStringLiteral("host_name")).toString();
    strServerName = name.isEmpty() ? strServerURL : name;
    strWhoisServer = dictionary.value(QStringLiteral("whois_server")).toString();
}
