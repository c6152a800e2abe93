#include "ScreenCatalog.h"

#include "CDNSLookupViewController.h"
#include "CPingViewController.h"
#include "CTraceRouteViewController.h"
#include "CWhoisViewController.h"
#include "core/CRootViewController.h"

namespace ScreenCatalog {

std::shared_ptr<CViewController> makeScreen(uint64_t featureType)
{
    switch (featureType) {
    case FeatureTypePing:
        return std::make_shared<CPingViewController>();
    case FeatureTypeTraceRoute:
        return std::make_shared<CTraceRouteViewController>();
    case FeatureTypeDNSLookup:
        return std::make_shared<CDNSLookupViewController>();
    case FeatureTypeWhois:
        return std::make_shared<CWhoisViewController>();
    default:
        return nullptr;
    }
}

bool hasScreen(uint64_t featureType)
{
    return makeScreen(featureType) != nullptr;
}

} // namespace ScreenCatalog
