#include "CDNSLookupViewController.h"

#include "engines/CDNSWrapper.h"

CDNSLookupViewController::CDNSLookupViewController() = default;

CDNSLookupViewController::~CDNSLookupViewController()
{
    stopEngine();
}

QString CDNSLookupViewController::emptyHostTitleKey() const
{
    return viewControlType == StoredTask ? QStringLiteral("Alert_Title_Info_Key")
                                         : QStringLiteral("Alert_Title_Warning_Key");
}

void CDNSLookupViewController::startEngine(const QString &trimmedHost)
{
    dnsWrapper = std::make_unique<CDNSWrapper>(static_cast<CDNSWrapperDelegate *>(this));
    dnsWrapper->resolveHostName(trimmedHost);
}

void CDNSLookupViewController::stopEngine()
{
    if (!dnsWrapper)
        return;
    dnsWrapper->cancel();
    dnsWrapper.reset();
}

void CDNSLookupViewController::didResolveRecords(const QList<CToolEvent> &records)
{
    for (const CToolEvent &record : records)
        eventArrived(record);
}

void CDNSLookupViewController::didResponse(const QString &text)
{
    resultArrived(text);
    engineSelfStopped();
}

void CDNSLookupViewController::didDNSLookupFailed()
{
    engineSelfStopped();
}
