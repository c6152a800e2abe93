#include "CRootViewController.h"

#include "CAlertViewManager.h"
#include "CAppDelegate.h"
#include "Common/LocalizedStrings.h"
#include "lan/CLanScanWrapper.h"
#include "platform/CUserDefaults.h"

#include <QUrlQuery>


CRootViewController::CRootViewController(CAppDelegate *appDelegate, bool tabletLayout)
    : m_appDelegate(appDelegate), m_tablet(tabletLayout)
{
}

void CRootViewController::setUI(CListUI *list, CNavigationUI *navigation, CActionSheetUI *sheets,
                                CExternalUI *external)
{
    m_list = list;
    m_navigation = navigation;
    m_sheets = sheets;
    m_external = external;
}

const CRootViewController::Feature *CRootViewController::featureOfType(uint64_t featureType) const
{
    for (const Feature &feature : m_features) {
        if (feature.type == featureType)
            return &feature;
    }
    return nullptr;
}

QString CRootViewController::iconForFeature(uint64_t featureType) const
{
    const Feature *feature = featureOfType(featureType);
    return feature ? feature->icon : QString();
}

int CRootViewController::rowNamed(const QString &name) const
{
    for (size_t row = 0; row < m_features.size(); ++row) {
        if (m_features[row].name == name)
            return int(row);
    }
    return -1;
}

void CRootViewController::viewDidLoad()
{
    reloadFeatures();
}

void CRootViewController::viewDidAppear()
{
    CLanScanWrapper::sharedLanScanAgent()->updateCurrentNetwork();
}

void CRootViewController::reloadFeatures()
{
    featureArray.clear();
    for (const Feature &feature : m_features) {
        auto item = std::make_shared<CBaseItem>();
        item->itemTitle = LocalizedStrings::text(feature.titleKey);
        item->featureType = feature.type;
        featureArray.push_back(item);
    }
    if (m_list)
        m_list->reloadData();
}

bool CRootViewController::canOpenFeature(uint64_t featureType) const
{
    const Feature *feature = featureOfType(featureType);
    return feature && feature->make;
}

void CRootViewController::markCurrentRow(int row)
{
    for (size_t i = 0; i < featureArray.size(); ++i) {
        if (featureArray[i]->isCurrentItem) {
            featureArray[i]->isCurrentItem = false;
            if (m_list)
                m_list->reloadRow(int(i));
        }
    }
    featureArray[size_t(row)]->isCurrentItem = true;
    if (m_list)
        m_list->reloadRow(row);
}

void CRootViewController::didSelectRowAtIndex(int row)
{
    if (row < 0 || size_t(row) >= featureArray.size())
        return;
    if (m_appDelegate)
        m_appDelegate->dismissCurrentActionSheet();
    markCurrentRow(row);
    openFeature(featureArray[size_t(row)]->featureType);
}

void CRootViewController::openFeature(uint64_t featureType)
{
    const Feature *feature = featureOfType(featureType);
    if (!feature || !feature->make)
        return;
    std::shared_ptr<CViewController> screen = feature->make();
    if (!screen)
        return;
    // The menu holds one screen per row until the row is chosen again.
    m_screens[featureType] = screen;
    if (!m_navigation)
        return;
    if (m_tablet && screen->opensInDetailArea())
        m_navigation->detailViewShowViewController(screen);
    else
        m_navigation->pushViewController(screen);
}

std::shared_ptr<CViewController> CRootViewController::heldScreen(uint64_t featureType) const
{
    auto it = m_screens.find(featureType);
    return it == m_screens.end() ? nullptr : it->second;
}

void CRootViewController::recommendButtonClick()
{
    if (!m_sheets)
        return;
    CActionSheet sheet;
    sheet.title = LocalizedStrings::text(QStringLiteral("Recommend_Title_Key"));
    sheet.cancelButtonTitle = LocalizedStrings::text(QStringLiteral("Alert_Button_Cancel_Key"));
    sheet.otherButtonTitles = {LocalizedStrings::text(QStringLiteral("Recommend_InEmail_Key")),
                               LocalizedStrings::text(QStringLiteral("Recommend_OniTunes_Key"))};
    sheet.handler = [this](int index) { recommendChosen(index); };
    if (m_appDelegate)
        m_appDelegate->setCurrentActionSheet(m_sheets, sheet);
    m_sheets->presentActionSheet(sheet);
}

void CRootViewController::recommendChosen(int index)
{
    if (m_appDelegate)
        m_appDelegate->setCurrentActionSheet(nullptr, {});
    if (index == 1)
        sendRecommendMail();
    else if (index == 2 && m_external)
        m_external->openURL(QUrl(CUserDefaults::storePageURL()));
}

void CRootViewController::sendRecommendMail()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       LocalizedStrings::text(QStringLiteral("Recommend_Title_Key")));
    query.addQueryItem(QStringLiteral("body"),
                       LocalizedStrings::format(QStringLiteral("Recommend_EmailContent_Key"),
                                                CUserDefaults::storePageURL()));
    QUrl mail(QStringLiteral("mailto:"));
    mail.setQuery(query);
    if (m_external && m_external->openURL(mail))
        return;
    CAlertViewManager::sharedInstance()->registration(CAlertView::withKeys(
        QStringLiteral("Alert_Title_Info_Key"), QStringLiteral("Alert_Configure_Email_Key"),
        QStringLiteral("Alert_Button_Confirm_Key")));
}
