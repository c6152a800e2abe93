#pragma once

#include "CBaseItem.h"
#include "platform/ui/CActionSheet.h"
#include "platform/ui/CExternalUI.h"
#include "platform/ui/CListUI.h"
#include "platform/ui/CNavigationUI.h"
#include "platform/ui/CViewController.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CAppDelegate;

// One bit per menu row; not the task type numbers.
enum FeatureType : uint64_t {
    FeatureTypePing = 1,
    FeatureTypeTraceRoute = 2,
    FeatureTypeDNSLookup = 4,
    FeatureTypePortScan = 8,
    FeatureTypeWhois = 16,
    FeatureTypeServerMonitor = 32,
    FeatureTypeLanScan = 64,
    FeatureTypeServerList = 128,
    FeatureTypeRecentTask = 256,
};

// The tool menu: nine rows, the row last chosen marked, and the screen of a chosen row
// opened in the phone's stack or the tablet's detail area.
class CRootViewController
{
public:
    // Makes the screen of a row in its new-run state; nullptr for a row whose screen
    // the app does not have, which is then drawn dimmed and opens nothing.
    using ScreenFactory = std::function<std::shared_ptr<CViewController>(uint64_t featureType)>;

    CRootViewController(CAppDelegate *appDelegate, bool tabletLayout);

    // The window changed its layout: host tools open in the detail area on a tablet.
    void setTabletLayout(bool tablet) { m_tablet = tablet; }
    void setUI(CListUI *list, CNavigationUI *navigation, CActionSheetUI *sheets, CExternalUI *external);
    void setScreenFactory(ScreenFactory factory, std::function<bool(uint64_t)> hasScreen);

    static QString titleKeyForFeature(uint64_t featureType);
    static QString iconForFeature(uint64_t featureType);
    static constexpr int kRowHeight = 60;

    void viewDidLoad();
    // Each time the menu comes on screen: the LAN engine refreshes the current network,
    // so that its name and hardware address are current when LAN scan is chosen.
    void viewDidAppear();
    void reloadFeatures();
    bool canOpenFeature(uint64_t featureType) const;
    void didSelectRowAtIndex(int row);
    void recommendButtonClick();
    std::shared_ptr<CViewController> heldScreen(uint64_t featureType) const;

    std::vector<std::shared_ptr<CBaseItem>> featureArray;

private:
    void markCurrentRow(int row);
    void openFeature(uint64_t featureType);
    void recommendChosen(int index);
    void sendRecommendMail();

    CAppDelegate *m_appDelegate = nullptr;
    bool m_tablet = false;
    CListUI *m_list = nullptr;
    CNavigationUI *m_navigation = nullptr;
    CActionSheetUI *m_sheets = nullptr;
    CExternalUI *m_external = nullptr;
    ScreenFactory m_factory;
    std::function<bool(uint64_t)> m_hasScreen;
    std::map<uint64_t, std::shared_ptr<CViewController>> m_screens;
};
