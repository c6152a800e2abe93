#include "CToolViewController.h"

#include "Common/LocalizedStrings.h"
#include "Common/Logging.h"
#include "core/CAlertViewManager.h"
#include "core/CAppDelegate.h"
#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"
#include "ToolCatalog.h"
#include "platform/CKeyValueStore.h"
#include "platform/CUserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <cmath>

namespace {

constexpr double kNearEndDistance = 50.0;

} // namespace

QString CToolViewController::trimBlanksAndTabs(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
        --last;
    return text.mid(first, last - first);
}

CToolViewController::CToolViewController(const ToolProfile &profile)
    : m_profile(profile), m_mainThread(std::make_unique<QObject>())
{
    taskItem = std::make_shared<CTaskItem>();
}

CToolViewController::~CToolViewController() = default;

void CToolViewController::setTaskItem(std::shared_ptr<CTaskItem> task)
{
    taskItem = std::move(task);
    if (taskItem) {
        taskItem->nTaskStatus = TaskStatusIdle;
        setRunOptions(taskItem->toolOptions);
    }
}

namespace {

QString rememberedOptionsKey(int32_t taskType)
{
    const ToolDescriptor *tool = ToolCatalog::toolOfTask(taskType);
    return tool ? QStringLiteral("toolOptions/") + QLatin1String(tool->name) : QString();
}

} // namespace

std::span<const ToolOptionField> CToolViewController::optionFields() const
{
    return ToolCatalog::optionFields(m_profile.taskType);
}

void CToolViewController::setRunOptions(const CToolOptions &options)
{
    m_options = ToolOptionField::normalised(optionFields(), options);
    if (m_ui.whole())
        m_ui.whole()->runOptionsChanged();
}

QString CToolViewController::chooseOption(const QString &key, const QString &value)
{
    CToolOptions options = m_options;
    options.set(key, value.trimmed());
    const QString refusal = ToolOptionField::checkAll(optionFields(), options);
    if (!refusal.isEmpty())
        return refusal;
    setRunOptions(options);
    const QString rememberAt = rememberedOptionsKey(m_profile.taskType);
    if (!rememberAt.isEmpty())
        CUserDefaults::setValue(rememberAt, m_options.storageText());
    return {};
}

void CToolViewController::takeRememberedOptions()
{
    if (viewControlType == NewRun)
        setRunOptions(rememberedOptions(m_profile.taskType));
}

CToolOptions CToolViewController::rememberedOptions(int32_t taskType)
{
    const QString key = rememberedOptionsKey(taskType);
    if (key.isEmpty())
        return {};
    return ToolOptionField::normalised(ToolCatalog::optionFields(taskType),
                                       CToolOptions::fromStorageText(CUserDefaults::value(key).toString()));
}

void CToolViewController::RunPoster::postResultString(const QString &line) const
{
    CToolViewController *controller = m_controller;
    const quint64 token = m_token;
    QMetaObject::invokeMethod(m_mainThread.data(), [controller, token, line] {
        controller->deliverLine(token, line);
    }, Qt::QueuedConnection);
}

void CToolViewController::RunPoster::postEvent(const CToolEvent &event) const
{
    CToolViewController *controller = m_controller;
    const quint64 token = m_token;
    QMetaObject::invokeMethod(m_mainThread.data(), [controller, token, event] {
        controller->deliverEvent(token, event);
    }, Qt::QueuedConnection);
}

void CToolViewController::RunPoster::postEngineSelfStopped() const
{
    CToolViewController *controller = m_controller;
    const quint64 token = m_token;
    QMetaObject::invokeMethod(m_mainThread.data(), [controller, token] {
        controller->deliverSelfStopped(token);
    }, Qt::QueuedConnection);
}

CToolViewController::RunPoster CToolViewController::currentRunPoster() const
{
    RunPoster poster;
    poster.m_controller = const_cast<CToolViewController *>(this);
    poster.m_mainThread = m_mainThread.get();
    poster.m_token = m_runToken;
    return poster;
}

void CToolViewController::deliverLine(quint64 token, const QString &line)
{
    if (token == m_runToken)
        resultArrived(line);
}

void CToolViewController::resultArrived(const QString &line)
{
    addResultString(line);
}

void CToolViewController::deliverEvent(quint64 token, const CToolEvent &event)
{
    if (token == m_runToken)
        eventArrived(event);
}

void CToolViewController::eventArrived(const CToolEvent &event)
{
    if (m_eventObserver)
        m_eventObserver(event);
    runEventArrived(event);
}

void CToolViewController::endRunAfterPostedLines(const char *reason)
{
    const quint64 token = m_runToken;
    QMetaObject::invokeMethod(m_mainThread.get(), [this, token, reason] {
        if (token != m_runToken || m_runState != RunState::Running)
            return;
        m_runEndReason = reason;
        stopRun();
    }, Qt::QueuedConnection);
}

void CToolViewController::deliverSelfStopped(quint64 token)
{
    if (token == m_runToken)
        engineSelfStopped();
}

QString CToolViewController::headerText(const QString &host) const
{
    return QStringLiteral("\n\n%1: %2\n%3 %4\n\n")
        .arg(LocalizedStrings::text(QStringLiteral("PingView_Host_IP_Text_Key")), host,
             LocalizedStrings::text(QStringLiteral("PortScanView_Date_Key")),
             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")));
}

void CToolViewController::viewDidLoad()
{
    const auto text = [](const QString &key) { return LocalizedStrings::text(key); };
    CToolSessionUI *screen = m_ui.whole();
    if (screen)
        screen->setScreenTexts({text(QLatin1String(m_profile.titleKey)), text(QStringLiteral("PingView_Server_Key")),
                                text(QLatin1String(m_profile.hostPlaceholderKey)),
                                text(QStringLiteral("PingView_Result_Key")),
                                text(QStringLiteral("PingView_Add_To_Server_Key"))});
    setStartOrStopUI(false);
    m_ui->setTranscriptText(QString());
    m_transcriptHasText = false;
    if (viewControlType == StoredTask) {
        m_ui->setHostText(taskItem->strTaskURL);
        if (screen)
            screen->setAddToServerVisible(false);
    }
    listenForBackground();
}

// Once, however often the screen is loaded; the connection goes with the screen.
void CToolViewController::listenForBackground()
{
    QObject::disconnect(m_background);
    if (CAppDelegate *app = CAppDelegate::sharedDelegate())
        m_background = QObject::connect(app, &CAppDelegate::didEnterBackground, m_mainThread.get(),
                                        [this] { applicationDidEnterBackground(); });
}

void CToolViewController::viewDidAppear()
{
    if (viewControlType != StoredTask)
        return;
    leaveRunning();
    if (taskItem->strLogFileName.isEmpty()) {
        doneButtonClick();
        return;
    }
    resetExportButton();
    QMetaObject::invokeMethod(m_mainThread.get(), [this] { showStoredLog(); }, Qt::QueuedConnection);
}

void CToolViewController::showStoredLog()
{
    QFile log(taskItem->logfilePath());
    if (!log.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(log.readAll());
    if (text.isEmpty())
        return;
    m_ui->setTranscriptText(text);
    m_transcriptHasText = true;
}

void CToolViewController::viewWillDisappear()
{
    if (handlesStop(StopCause::Disappear))
        return;
    if (m_profile.keepsRunningWhenHidden)
        endRunningIndicator();
    else
        stopRun();
}

void CToolViewController::applicationDidEnterBackground()
{
    if (handlesStop(StopCause::Background))
        return;
    stopRun();
}

void CToolViewController::stopRun()
{
    qCDebug(lcScreens) << screenName() << "stops run" << m_runToken;
    stopTask();
    setStartOrStopUI(false);
    leaveRunning();
}

void CToolViewController::doneButtonClick()
{
    startOrStopPressed();
    if (m_runState == RunState::Running) {
        if (!handlesStop(StopCause::StopButton))
            stopRun();
        return;
    }
    const QString host = m_ui->hostText();
    const QString trimmed = trimBlanksAndTabs(host);
    if (!acceptsRunInput(trimmed))
        return;
    if (m_inputAccepted)
        m_inputAccepted();
    // Another host typed, or other options, on a reopened task is a task of its own.
    if (startsAsRerun() && trimmed == trimBlanksAndTabs(taskItem->strTaskURL) && m_options == taskItem->toolOptions)
        startRerun(trimmed);
    else
        startNewRun(host, trimmed);
}

bool CToolViewController::acceptsRunInput(const QString &trimmedHost)
{
    if (!trimmedHost.isEmpty())
        return true;
    CAlertViewManager::sharedInstance()->registration(CAlertView::withKeys(
        emptyHostTitleKey(), QLatin1String(m_profile.emptyHostMessageKey), QStringLiteral("Alert_Button_Confirm_Key")));
    return false;
}

QString CToolViewController::emptyHostTitleKey() const
{
    const bool stored = viewControlType == StoredTask && m_profile.storedTaskEmptyHostTitleKey;
    return QLatin1String(stored ? m_profile.storedTaskEmptyHostTitleKey : m_profile.emptyHostTitleKey);
}

bool CToolViewController::startsAsRerun() const
{
    return viewControlType == StoredTask && taskItem->nTaskID != 0;
}

void CToolViewController::clearForRun()
{
    m_ui->setTranscriptText(QString());
    m_transcriptHasText = false;
    if (!m_ui.whole())
        return;
    m_ui.whole()->hideKeyboard();
    m_ui.whole()->setRunningIndicator(true);
    m_ui.whole()->setExportButtonVisible(false);
}

void CToolViewController::startNewRun(const QString &host, const QString &trimmedHost)
{
    clearForRun();

    if (checkAddToServerList) {
        CServerItem server;
        server.updateServerURL(host);
        server.strServerPort = QStringLiteral("");
        describeServer(server);
        server.checkServerPortType();
        CDataSyncWrapper::reportSave(CDataSyncWrapper::addOneServer(server));
    }
    storeNewTask(host);
    enterRunningState(trimmedHost);
}

void CToolViewController::storeNewTask(const QString &host)
{
    // The row is stored with its log name, and the log is made only once the row is
    // there: a kill leaves neither a task without its log name nor a log without its task.
    auto task = std::make_shared<CTaskItem>();
    task->updateTaskURL(host);
    task->strTaskPort = QStringLiteral("0");
    task->checkTaskPortType();
    task->nTaskType = m_profile.taskType;
    task->nTaskStatus = TaskStatusRunning;
    task->pTaskDateTime = QDateTime::currentDateTime();
    task->strLogFileName = task->newLogFileName();
    task->toolOptions = m_options;
    fillTask(*task, true);
    m_runIsLogged = CDatabaseWrapper::insertTaskItem(*task);
    m_runStoreFailed = !m_runIsLogged;
    if (!m_runIsLogged) {
        // The screen keeps its current record; this run has no task, so it writes no log.
        CAlertViewManager::sharedInstance()->reportFailedSave(CDatabaseWrapper::databasePath());
        return;
    }
    taskItem = task;
    QByteArray start = CTaskItem::logHeaderText();
    if (m_profile.headerOnNewRun)
        start += headerText(taskItem->strTaskURL).toUtf8();
    writeLog(start);
}

void CToolViewController::startRerun(const QString &trimmedHost)
{
    clearForRun();

    fillTask(*taskItem, false);
    taskItem->pTaskDateTime = QDateTime::currentDateTime();
    taskItem->nTaskStatus = TaskStatusRunning;   // stored as running until the run ends
    m_runStoreFailed = !CDatabaseWrapper::updateTaskItem(*taskItem);
    if (m_runStoreFailed)
        CAlertViewManager::sharedInstance()->reportFailedSave(CDatabaseWrapper::databasePath());
    m_runIsLogged = true;
    if (m_profile.headerOnRerun)
        writeLog(headerText(taskItem->strTaskURL).toUtf8());
    enterRunningState(trimmedHost);
}

void CToolViewController::writeLog(const QByteArray &bytes)
{
    if (!m_runIsLogged || bytes.isEmpty())
        return;
    if (taskItem->writeLogFile(bytes) == bytes.size())
        return;
    // Said once; the rest of the run is shown but not logged.
    m_runIsLogged = false;
    CAlertViewManager::sharedInstance()->reportFailedSave(taskItem->logfilePath());
}

void CToolViewController::storeIdleStatus()
{
    taskItem->nTaskStatus = TaskStatusIdle;
    // A run whose start could not be stored left its row as it was (and has said so).
    if (!m_runStoreFailed && taskItem->nTaskID > 0 && !CDatabaseWrapper::updateTaskItemStatus(*taskItem))
        CAlertViewManager::sharedInstance()->reportFailedSave(CDatabaseWrapper::databasePath());
}

void CToolViewController::enterRunningState(const QString &trimmedHost)
{
    setStartOrStopUI(true);
    taskItem->nTaskStatus = TaskStatusRunning;
    ++m_runToken;   // lines of earlier runs are dropped from here on
    m_runEndReason = nullptr;
    // The task's form of the host: the monitor's keeps no user name or password.
    qCDebug(lcScreens) << screenName() << "starts run" << m_runToken << "for" << taskItem->strTaskURL;
    startEngine(trimmedHost);
}

void CToolViewController::stopTask()
{
    endRunningIndicator();
    stopEngine();
}

void CToolViewController::endRunningIndicator()
{
    if (m_ui.whole())
        m_ui.whole()->setRunningIndicator(false);
    resetExportButton();
}

QString CToolViewController::existingLogPath() const
{
    // Asking makes nothing: a removed task's folder stays gone.
    const QString log = taskItem->storedLogPath();
    return !log.isEmpty() && QFile::exists(log) ? log : QString();
}

void CToolViewController::resetExportButton()
{
    if (!m_ui.whole())
        return;
    m_ui.whole()->setExportButtonVisible(false);
    if (!existingLogPath().isEmpty())
        m_ui.whole()->setExportButtonVisible(true);
}

void CToolViewController::leaveRunning()
{
    if (m_runState == RunState::Running)
        m_runState = RunState::Ending;
    taskItem->nTaskStatus = TaskStatusIdle;
}

void CToolViewController::engineSelfStopped()
{
    qCDebug(lcScreens) << screenName() << "run" << m_runToken << "ended by itself";
    stopEngine();
    leaveRunning();
    setStartOrStopUI(false);
    endRunningIndicator();
}

bool CToolViewController::readerIsNearEnd() const
{
    if (!m_ui.whole())
        return false;
    const TranscriptGeometry view = m_ui.whole()->transcriptGeometry();
    return view.scrollOffset >= 0
        && std::abs(view.contentHeight - (view.visibleHeight + view.scrollOffset)) < kNearEndDistance;
}

void CToolViewController::addResultString(const QString &line)
{
    if (line.isEmpty())
        return;
    // Read before the line goes in: where the reader was.
    const bool follows = m_profile.followsEveryOutput || (m_transcriptHasText && readerIsNearEnd());
    if (m_transcriptHasText) {
        m_ui->appendTranscriptText(QLatin1String(m_profile.logJoint) + line);
        writeLog((QLatin1String(m_profile.logJoint) + line).toUtf8());
    } else {
        m_ui->setTranscriptText(line);
        m_transcriptHasText = true;
        writeLog(line.toUtf8());
    }
    if (follows && m_ui.whole() && !m_ui.whole()->isTranscriptDragging())
        m_ui.whole()->scrollTranscriptToEnd();
}

void CToolViewController::startButtonPlacementChanged()
{
    setStartOrStopUI(m_runState == RunState::Running);
}

void CToolViewController::showControls(bool running)
{
    CToolSessionUI *screen = m_ui.whole();
    if (!screen)
        return;
    screen->setTranscriptSelectable(!running);
    screen->setAddToServerEnabled(!running);
    // Some tools keep a disabled Start in the screen instead of offering Stop.
    const bool startOnly = m_profile.disablesStartWhileRunning && screen->hasStartButtonInScreen();
    const bool offersStop = running && !startOnly;
    screen->setStartStopTitle(LocalizedStrings::text(offersStop ? QStringLiteral("NavBar_Stop_Key")
                                                                : QStringLiteral("NavBar_Start_Key")),
                              offersStop);
    screen->setStartStopEnabled(!(running && startOnly));
    screen->setHostFieldEnabled(!running);
}

void CToolViewController::setStartOrStopUI(bool running)
{
    showControls(running);
    runningLookChanged(running);
    if (running) {
        m_runState = RunState::Running;
        return;
    }
    if (m_runState != RunState::Idle) {
        m_runState = RunState::Idle;
        storeIdleStatus();
        CAppDelegate::askForReview();
        if (m_runEnd)
            m_runEnd();
    }
}

void CToolViewController::backButtonClick()
{
    if (handlesStop(StopCause::Close))
        return;
    if (m_profile.keepsRunningWhenHidden)
        endRunningIndicator();
    else
        stopTask();
    if (m_ui.whole())
        m_ui.whole()->closeScreen();
}

void CToolViewController::taskRemoved()
{
    m_runIsLogged = false;
    if (m_runState == RunState::Running)
        doneButtonClick();
    backButtonClick();
}

void CToolViewController::addServerListCheckBtnClicked()
{
    checkAddToServerList = !checkAddToServerList;
    if (m_ui.whole())
        m_ui.whole()->setAddToServerChecked(checkAddToServerList);
}

void CToolViewController::emailBtnClicked()
{
    const QString log = existingLogPath();
    if (!log.isEmpty() && m_ui.whole())
        m_ui.whole()->presentShareSheet(log);
}
