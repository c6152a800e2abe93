// The LAN scan screen through the real scene offscreen, with the app inside the client's
// namespace of the test LAN: chosen from the menu, it scans at once behind the overlay
// and lists the devices found.
#include "adapters/QmlLanScanView.h"
#include "lan/CLanScanWrapper.h"
#include "net/LanNetns.h"
#include "support/ShellTest.h"

namespace {

class LanScreenGui : public LanNetnsOn<ShellTest>
{
protected:
    void SetUp() override
    {
        LanNetnsOn<ShellTest>::SetUp();
        if (IsSkipped())
            return;
        blockMachineNameServers();
        enterClient();
    }
    QmlLanScanView *lanView() const { return qobject_cast<QmlLanScanView *>(shell->currentScreenView()); }
};

TEST_F(LanScreenGui, MenuOpensTheScanScreenWhichScansBehindTheOverlay)
{
    start(QmlAppShell::Layout::Phone);
    // The menu asked for the current network as it came on screen.
    ASSERT_TRUE(waitFor([&] {
        return delegate.isLocationEnabled() && CLanScanWrapper::sharedLanScanAgent()->hasWirelessNetwork();
    }));
    tap(item("toolMenuRow6"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanScanPage"); }));
    ASSERT_TRUE(lanView());
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanProgressBar"); }));
    EXPECT_TRUE(lanView()->property("progressShown").toBool());

    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanProgressBar"); }, 30000));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDevice_198.18.7.244"); }));
    EXPECT_TRUE(visibleOnScreen("lanDevice_198.18.7.241"));
    EXPECT_TRUE(visibleOnScreen("lanDevice_198.18.7.243"));
    EXPECT_EQ(item("lanResultCount")->property("text").toString(), "3/3");
    EXPECT_EQ(item("lanNetworkName")->property("text").toString(), "eth0");
    EXPECT_EQ(item("lanNetworkKind")->property("text").toString(), "Wired");
    EXPECT_EQ(item("lanAge")->property("text").toString(), "Just now");
}

} // namespace
