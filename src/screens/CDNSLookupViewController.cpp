#include "CDNSLookupViewController.h"

#include "engines/CDNSWrapper.h"

namespace {

const ToolProfile kProfile{.taskType = TaskTypeDNSLookup,
                           .titleKey = "DNSLookupView_Title_Key",
                           .emptyHostMessageKey = "PingView_Alert_Empty_Host_IP_Key",
                           .storedTaskEmptyHostTitleKey = "Alert_Title_Info_Key",
                           .logJoint = ""};

} // namespace

CDNSLookupViewController::CDNSLookupViewController() : CToolViewController(kProfile) {}

CDNSLookupViewController::~CDNSLookupViewController()
{
    stopEngine();
}

bool CDNSLookupViewController::offersReverseLookup(const QString &host)
{
    return CDnsLookupOptions::reverseName(trimBlanksAndTabs(host)).has_value();
}

CDnsLookupOptions CDNSLookupViewController::lookupOptionsOf(const CToolOptions &options)
{
    CDnsLookupOptions lookup;
    lookup.reverse = options.has(QStringLiteral("x"));
    if (lookup.reverse)
        lookup.types = {CDnsLookupOptions::kTypePTR};
    if (const auto types = CDnsLookupOptions::parseTypes(options.value(QStringLiteral("type"))))
        lookup.types = *types;
    lookup.server = options.value(QStringLiteral("server"));
    lookup.tcp = options.has(QStringLiteral("tcp"));
    return lookup;
}

void CDNSLookupViewController::startEngine(const QString &trimmedHost)
{
    dnsWrapper = std::make_unique<CDNSWrapper>(static_cast<CDNSWrapperDelegate *>(this));
    // A reverse lookup chosen for an address is no part of a run on a name.
    const CToolOptions offered = ToolOptionField::offeredOptions(optionFields(), runOptions(), trimmedHost);
    dnsWrapper->resolveHostName(trimmedHost, lookupOptionsOf(offered));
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
