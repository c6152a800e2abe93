#pragma once

#include "CBaseItem.h"
#include "platform/ui/CActionSheet.h"
#include "platform/ui/CExternalUI.h"
#include "platform/ui/CListUI.h"
#include "platform/ui/CNavigationUI.h"
#include "platform/ui/CViewController.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CAppDelegate;

// The key the menu holds a row by, one bit per row. A host tool's row takes the bit of its
// task type (toolFeature), so a new tool adds no value here; the rows without a tool take
// bits above those of task types 1 to 32.
enum FeatureType : uint64_t {
    FeatureTypeLanScan = uint64_t(1) << 32,
    FeatureTypeServerList = uint64_t(1) << 33,
    FeatureTypeRecentTask = uint64_t(1) << 34,
};

// The menu key of a host tool's row: ping (task type 1) is 1, the traceroute 2, DNS 4, …
constexpr uint64_t toolFeature(int32_t taskType)
{
    return uint64_t(1) << (taskType - 1);
}

// The tool menu: its rows (nine in the app), the row last chosen marked, and the screen of a chosen row
// opened in the phone's stack or the tablet's detail area.
class CRootViewController
{
public:
    // One row as the program that builds the menu describes it. make gives the row's
    // screen in its new-run state (nullptr: nothing opens this time); a row without make
    // is drawn dimmed and opens nothing.
    struct Feature
    {
        uint64_t type;
        QString titleKey;
        QString icon;
        QString name;   // what the screenshot option calls the row's screen
        std::function<std::shared_ptr<CViewController>()> make;
    };

    CRootViewController(CAppDelegate *appDelegate, bool tabletLayout);

    // The window changed its layout: on a tablet the screens that read out a run open in
    // the detail area.
    void setTabletLayout(bool tablet) { m_tablet = tablet; }
    void setUI(CListUI *list, CNavigationUI *navigation, CActionSheetUI *sheets, CExternalUI *external);
    // The rows, in menu order; the menu shows them when its view loads.
    void setFeatures(std::vector<Feature> features) { m_features = std::move(features); }

    QString iconForFeature(uint64_t featureType) const;
    // The row of the screen a name stands for; -1 for none.
    int rowNamed(const QString &name) const;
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
    const Feature *featureOfType(uint64_t featureType) const;
    void openFeature(uint64_t featureType);
    void recommendChosen(int index);
    void sendRecommendMail();

    CAppDelegate *m_appDelegate = nullptr;
    bool m_tablet = false;
    CListUI *m_list = nullptr;
    CNavigationUI *m_navigation = nullptr;
    CActionSheetUI *m_sheets = nullptr;
    CExternalUI *m_external = nullptr;
    std::vector<Feature> m_features;
    std::map<uint64_t, std::shared_ptr<CViewController>> m_screens;
};
