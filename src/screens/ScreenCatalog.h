#pragma once

#include "platform/ui/CViewController.h"

#include <cstdint>
#include <memory>

// The screens the tool menu opens, by menu row.
namespace ScreenCatalog {

// A new screen in its new-run state; nullptr for a row without a screen yet.
std::shared_ptr<CViewController> makeScreen(uint64_t featureType);
bool hasScreen(uint64_t featureType);

} // namespace ScreenCatalog
