#include "CliApp.h"

#include "core/CAppDelegate.h"

#include <memory>

namespace {
std::unique_ptr<CAppDelegate> g_delegate;
} // namespace

void CliApp::launch()
{
    if (g_delegate)
        return;
    g_delegate = std::make_unique<CAppDelegate>();
    // No command reads the network status: none loads its plugins.
    g_delegate->didFinishLaunching(nullptr, CAppDelegate::NetworkStatus::NotWatched);
}

void CliApp::shutdown()
{
    g_delegate.reset();
}
