#include "CAppDelegate.h"

#include "CAlertViewManager.h"
#include "CDataSyncWrapper.h"
#include "CDatabaseWrapper.h"
#include "CReviewPacing.h"
#include "CRootViewController.h"
#include "Common/Logging.h"
#include "platform/CKeyValueStore.h"
#include "platform/CLocationManager.h"
#include "platform/CReachability.h"
#include "platform/CUserDefaults.h"
#include "platform/ui/CExternalUI.h"
#include "platform/ui/CAppShellUI.h"

#include <QCoreApplication>

namespace {
CAppDelegate *g_delegate = nullptr;
}

CAppDelegate::CAppDelegate(QObject *parent) : QObject(parent)
{
    g_delegate = this;
}

CAppDelegate::~CAppDelegate()
{
    for (const QPointer<CInterfaceCaller> &request : m_requests) {
        if (request)
            request->detach();
    }
    if (g_delegate == this)
        g_delegate = nullptr;
}

CAppDelegate *CAppDelegate::sharedDelegate()
{
    return g_delegate;
}

void CAppDelegate::didFinishLaunching(CAppShellUI *shell, NetworkStatus networkStatus)
{
    // 1. Usage analytics: this build sends none.

    // 2. The server list store: in a window, changes made elsewhere are read in on notice.
    // The command line reads the file when it needs it and keeps no watch on it.
    CKeyValueStore *store = CDataSyncWrapper::store();
    if (shell)
        connect(store, &CKeyValueStore::storeDidChangeExternally, this, &CAppDelegate::storeDidChange);
    store->synchronize();

    // 3. The task store.
    CDatabaseWrapper::initAppVersion();

    // 4. Reachability: reachable until told otherwise.
    m_isReachableValue = true;
    if (networkStatus == NetworkStatus::Watched) {
        m_reachability = std::make_unique<CReachability>();
        connect(m_reachability.get(), &CReachability::reachabilityChanged, this,
                &CAppDelegate::reachabilityChanged);
        m_reachability->startNotifier();
    }

    qCDebug(lcCore) << "task store ready; reachability watched";

    // 5. The alert queue.
    CAlertViewManager::sharedInstance();

    // 6. and 7. The menu in its frame, in the window.
    if (shell) {
        m_external = shell->externalUI();
        m_root = std::make_unique<CRootViewController>(this, shell->isTabletLayout());
        shell->buildFrame(m_root.get());
    }

    // 8. The start-up service request.
    sendStartupRequest();

    // 9. Location permission.
    m_locationManager = std::make_unique<CLocationManager>();
    connect(m_locationManager.get(), &CLocationManager::authorizationChanged, this,
            &CAppDelegate::locationManagerDidChangeAuthorization);
    m_locationManager->requestWhenInUseAuthorization();

    // 10. and 11. Show the window with opaque light-grey bars.
    if (shell) {
        shell->setNavigationBarColor(240, 240, 240);
        shell->showWindow();
    }
    watchApplicationState();
}

// The state is a signal of QGuiApplication, which this library does not link; a console
// application has no such state and is never sent to the background.
void CAppDelegate::watchApplicationState()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && app->metaObject()->indexOfSignal("applicationStateChanged(Qt::ApplicationState)") >= 0)
        connect(app, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
                SLOT(applicationStateChanged(Qt::ApplicationState)), Qt::UniqueConnection);
}

void CAppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        if (!m_inBackground)
            applicationDidEnterBackground();
    } else if (m_inBackground) {
        applicationWillEnterForeground();
    }
}

bool CAppDelegate::isReachable()
{
    return !g_delegate || g_delegate->m_isReachableValue;
}

void CAppDelegate::reachabilityChanged(int status)
{
    m_isReachableValue = status != CReachability::NotReachable;
}

void CAppDelegate::locationManagerDidChangeAuthorization(int status)
{
    m_isLocationEnabled = status == CLocationManager::AuthorizedAlways
        || status == CLocationManager::AuthorizedWhenInUse;
}

void CAppDelegate::storeDidChange()
{
    CDataSyncWrapper::store()->synchronize();
}

void CAppDelegate::setCurrentActionSheet(CActionSheetUI *ui, const CActionSheet &sheet)
{
    m_sheetUI = ui;
    if (ui)
        m_currentActionSheet = sheet;
    else
        m_currentActionSheet.reset();
}

void CAppDelegate::dismissCurrentActionSheet()
{
    if (!m_currentActionSheet)
        return;
    CActionSheet sheet = *m_currentActionSheet;
    m_currentActionSheet.reset();
    if (m_sheetUI)
        m_sheetUI->dismissActionSheet();
    if (sheet.handler)
        sheet.handler(CActionSheet::kCancelIndex);
}

void CAppDelegate::applicationDidEnterBackground()
{
    m_inBackground = true;
    dismissCurrentActionSheet();
    emit didEnterBackground();
}

void CAppDelegate::applicationWillEnterForeground()
{
    m_inBackground = false;
    sendStartupRequest();
    emit willEnterForeground();
}

void CAppDelegate::sendStartupRequest()
{
    const QString address = CUserDefaults::startupServiceURL();
    if (address.isEmpty())
        return;
    std::erase_if(m_requests, [](const QPointer<CInterfaceCaller> &request) { return !request; });
    m_requests.emplace_back(CInterfaceCaller::post(QUrl(address), QString(), this));
}

void CAppDelegate::InterfaceCallerEndWithData(CInterfaceCaller *, const std::optional<QJsonValue> &data)
{
    // Anything but an object (a failure, a bare number) leaves the pacing as it was.
    if (!data || !data->isObject())
        return;
    CReviewPacing::takeServiceValues(data->toObject());
}

bool CAppDelegate::askForReview()
{
    if (!g_delegate || !g_delegate->m_external)
        return false;
    return CReviewPacing::askForReview([] {
        CAlertViewManager::sharedInstance()->registration(CAlertView::withKeys(
            QStringLiteral("Review_Title_Key"), QStringLiteral("Review_Message_Key"),
            QStringLiteral("Review_Button_Later_Key"), {QStringLiteral("Review_Button_Rate_Key")}, g_delegate));
    });
}

void CAppDelegate::alertViewClickedButtonAtIndex(CAlertView *, int index)
{
    // The only alert with the delegate as its handler is the review prompt.
    if (index == 1 && m_external)
        m_external->openURL(QUrl(CUserDefaults::storePageURL()));
}
