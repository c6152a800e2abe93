#include "ScreenCatalog.h"

#include "CPingViewController.h"
#include "core/CRootViewController.h"

namespace ScreenCatalog {

std::shared_ptr<CViewController> makeScreen(uint64_t featureType)
{
    switch (featureType) {
    case FeatureTypePing:
        return std::make_shared<CPingViewController>();
    default:
        return nullptr;
    }
}

bool hasScreen(uint64_t featureType)
{
    return makeScreen(featureType) != nullptr;
}

} // namespace ScreenCatalog
