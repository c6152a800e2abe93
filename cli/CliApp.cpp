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
    g_delegate->didFinishLaunching(nullptr);
}

void CliApp::shutdown()
{
    g_delegate.reset();
}
