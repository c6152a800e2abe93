#include "CliApp.h"

#include "core/CAppDelegate.h"
#include "core/CDatabaseWrapper.h"

#include <SQLiteCpp/Database.h>

#include <memory>

namespace {
std::unique_ptr<CAppDelegate> g_delegate;
std::unique_ptr<SQLite::Database> g_store;   // held for the command's store operations
} // namespace

void CliApp::launch()
{
    if (g_delegate)
        return;
    g_store = CDatabaseWrapper::openIdleConnection();
    g_delegate = std::make_unique<CAppDelegate>();
    // No command reads the network status: none loads its plugins.
    g_delegate->didFinishLaunching(nullptr, CAppDelegate::NetworkStatus::NotWatched);
}

void CliApp::shutdown()
{
    g_delegate.reset();
    g_store.reset();
}
