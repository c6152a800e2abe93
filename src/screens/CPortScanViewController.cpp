#include "CPortScanViewController.h"

#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "engines/CNetworkHelper.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

QString text(const char *key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

long firstPort(const CPortRange &entry)
{
    return long(entry.minPort);
}

// The port lists of the presets, in the form a user types.
struct PortPreset
{
    const char *name;
    const char *ports;
};

const PortPreset kPresets[] = {
    // The 100 TCP ports found open most often on hosts.
    {"top", "7,9,13,21-23,25,26,37,53,79-81,88,106,110,111,113,119,135,139,143,144,179,199,389,427,443-445,465,"
            "513-515,543,544,548,554,587,631,646,873,990,993,995,1025-1029,1110,1433,1720,1723,1755,1900,2000,2001,"
            "2049,2121,2717,3000,3128,3306,3389,3986,4899,5000,5009,5051,5060,5101,5190,5357,5432,5631,5666,5800,"
            "5900,6000,6001,6646,7070,8000,8008,8009,8080,8081,8443,8888,9100,9999,10000,32768,49152-49157"},
    {"well-known", "1-1023"},
    {"all", "1-65535"},
};

} // namespace

namespace {

const ToolProfile kProfile{.taskType = TaskTypePortScan,
                           .titleKey = "PortScanView_Title_Key",
                           .emptyHostMessageKey = "RecentTaskView_HostIP_Error_Key",
                           .logJoint = "",
                           .headerOnRerun = true,
                           .followsEveryOutput = true};

} // namespace

CPortScanViewController::CPortScanViewController() : CToolViewController(kProfile) {}

CPortScanViewController::~CPortScanViewController()
{
    stopEngine();
}

void CPortScanViewController::viewDidLoad()
{
    CToolViewController::viewDidLoad();
    enablePortField(true);
    if (viewControlType == StoredTask)
        m_portUI->setPortText(taskItem->strTaskPort);
}

void CPortScanViewController::enablePortField(bool enabled) const
{
    if (CPortScanUI *screen = m_portUI.whole())
        screen->setPortFieldEnabled(enabled);
}

void CPortScanViewController::viewDidAppear()
{
    // A screen that went out of view during a scan was cancelled: coming back neither
    // reloads the log nor starts again.
    if (viewControlType == StoredTask && disappearWhenCancel) {
        leaveRunning();
        return;
    }
    CToolViewController::viewDidAppear();
}

void CPortScanViewController::warn(const QString &messageKey) const
{
    CAlertViewManager::sharedInstance()->registration(CAlertView::withKeys(
        QStringLiteral("Alert_Title_Warning_Key"), messageKey, QStringLiteral("Alert_Button_Confirm_Key")));
}

bool CPortScanViewController::acceptsRunInput(const QString &trimmedHost)
{
    if (isScanning())
        return false;   // a stopped scan still waits for its last probe
    if (trimmedHost.isEmpty() || !CNetworkHelper::checkDomainName(trimmedHost)) {
        warn(QStringLiteral("RecentTaskView_HostIP_Error_Key"));
        return false;
    }
    // A preset chosen in the options fills the port field.
    const QString preset = presetPorts(runOptions().value(QStringLiteral("preset")));
    if (!preset.isEmpty())
        m_portUI->setPortText(preset);
    const QString ports = m_portUI->portText();
    if (trimBlanksAndTabs(ports).isEmpty()) {
        warn(QStringLiteral("RecentTaskView_Port_Error_Key"));
        return false;
    }
    if (viewControlType == StoredTask) {
        taskItem->updateTaskURL(transcriptUI()->hostText());
        taskItem->strTaskPort = ports;
        taskItem->checkTaskPortType();
    }
    if (screenUI())
        screenUI()->hideKeyboard();
    // The list as typed: a blank anywhere makes it invalid. The last results stay on
    // show then, as they stay in the log that the export button shares.
    if (!paserPortRange(ports)) {
        warn(QStringLiteral("RecentTaskView_Port_Error_Key"));
        return false;
    }
    transcriptUI()->setTranscriptText(QString());
    m_portText = ports;
    m_quickRun = portRange.size() == 1 && !portRange.front().isRange;
    return true;
}

bool CPortScanViewController::paserPortRange(const QString &text)
{
    portTrackerArr.clear();
    m_openPortCount = 0;
    m_tracked.reset();
    std::optional<std::vector<CPortRange>> entries = CPortListParser::parse(text);
    portRange = entries ? std::move(*entries) : std::vector<CPortRange>();
    if (entries)
        portIndex = -1;
    return entries.has_value();
}

bool CPortScanViewController::nextPort(long &port)
{
    const long count = long(portRange.size());
    if (portIndex == -1) {
        if (count == 0)
            return false;
        portIndex = 0;
        port = firstPort(portRange.front());
        return true;
    }
    if (portIndex >= count)
        return false;
    const CPortRange &entry = portRange[size_t(portIndex)];
    if (entry.isRange && currentPort < long(entry.maxPort)) {
        port = currentPort + 1;
        return true;
    }
    if (++portIndex >= count)
        return false;
    port = firstPort(portRange[size_t(portIndex)]);
    return true;
}

long CPortScanViewController::portCount() const
{
    std::bitset<65536> ports;
    for (const CPortRange &entry : portRange) {
        const long last = entry.isRange ? long(entry.maxPort) : firstPort(entry);
        for (long port = firstPort(entry); port <= last; ++port)
            ports.set(size_t(port));
    }
    return long(ports.count());
}

long CPortScanViewController::getNextPort()
{
    long port = 0;
    while (nextPort(port)) {
        if (!isTrackedPort(port))
            return port;
        currentPort = port;
    }
    return 0;
}

void CPortScanViewController::fillTask(CTaskItem &task, bool newTask)
{
    if (!newTask)
        return;
    task.strTaskPort = m_portText;
    task.checkTaskPortType();
}

// A scan of one port writes no header.
QString CPortScanViewController::headerText(const QString &host) const
{
    if (m_quickRun)
        return {};
    return QStringLiteral("%1: %2\n%3: %4\n%5 %6\n%7\n\n")
        .arg(text("PingView_Host_IP_Text_Key"), host, text("PortScanView_Port_Range_Key2"), taskItem->strTaskPort,
             text("PortScanView_Date_Key"),
             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")),
             text("PortScanView_Open_Port_Key"));
}

QString CPortScanViewController::presetPorts(const QString &preset)
{
    for (const PortPreset &each : kPresets) {
        if (preset == QLatin1String(each.name))
            return QString::fromLatin1(each.ports);
    }
    return {};
}

void CPortScanViewController::startEngine(const QString &trimmedHost)
{
    m_host = trimmedHost;
    const double timeout = runOptions().number(QStringLiteral("timeout"), CPortScanWrapper::kTimeoutMs / 1000.0);
    portScanWrapper.setTimeoutMs(int(std::lround(timeout * 1000.0)));
    m_scanClock.start();
    m_progressText = text("PortScanView_Open_Port_Progress_Key");
    m_estimateText = text("PortScanView_Estimate_Key");
    m_estimateSeconds = -1;
    isCancelScan = false;
    m_stoppedByUser = false;
    m_portCount = portCount();
    m_portCountText = QString::number(m_portCount);
    currentPort = getNextPort();
    probe(currentPort);
}

void CPortScanViewController::probe(long port)
{
    portScanWrapper.scanHost(m_host, uint16_t(port));
    showProgressCounts();
    if (m_portUI->showsScanProgress())
        m_portUI->setCurrentPortText(QString::number(port));
}

void CPortScanViewController::showProgressCounts()
{
    if (!m_portUI->showsScanProgress())
        return;
    const auto scanned = qsizetype(portTrackerArr.size());
    // Written once per probe: the texts are looked up once per run and filled in one pass.
    QString progress = m_progressText.arg(QString::number(openPortCount()), QString::number(scanned),
                                          m_portCountText);
    // From the pace so far, once there is one; it reads in whole seconds, so most probes
    // reuse the last one.
    if (scanned > 0 && scanned < m_portCount && currentPort != 0) {
        const double secondsLeft = double(m_scanClock.elapsed()) / 1000.0 / double(scanned) * double(m_portCount - scanned);
        const auto whole = qint64(std::ceil(secondsLeft));
        if (whole != m_estimateSeconds) {
            m_estimateSeconds = whole;
            m_estimate = u' ' + m_estimateText.arg(estimateText(double(whole)));
        }
        progress += m_estimate;
    }
    m_portUI->setOpenPortsText(progress);
}

QString CPortScanViewController::estimateText(double seconds)
{
    const auto whole = qint64(std::ceil(seconds));
    if (whole < 60)
        return QStringLiteral("%1 s").arg(whole);
    if (whole < 3600)
        return QStringLiteral("%1 min").arg((whole + 59) / 60);
    return QStringLiteral("%1 h %2 min").arg(whole / 3600).arg((whole % 3600 + 59) / 60);
}

void CPortScanViewController::recordOutcome(bool opened)
{
    if (opened) {
        const QString name = getMappedPortName(currentPort);
        eventArrived(CToolEvent("open").add("port", qlonglong(currentPort)).add("name", name));
        addResultString(QStringLiteral("\t%1\t%2\n").arg(currentPort).arg(name));
    }
    portTrackerArr.push_back({currentPort, opened});
    m_openPortCount += opened ? 1 : 0;
    m_tracked.set(size_t(currentPort));
    const long next = getNextPort();
    if (next == 0) {
        endScan();
        return;
    }
    currentPort = next;
    probe(currentPort);
}

bool CPortScanViewController::handlesStop(StopCause cause)
{
    if (cause == StopCause::Background)
        return true;   // a scan goes on in the background
    if (!isScanning())
        return false;
    const bool stopPending = runState() != RunState::Running;
    switch (cause) {
    case StopCause::StopButton:
        cancelRun();
        m_stoppedByUser = true;
        break;
    case StopCause::Close:
        if (!stopPending)
            cancelRun();
        isCancelScan = true;
        disappearWhenCancel = false;
        break;
    case StopCause::Disappear:
        if (stopPending)
            break;   // already stopped: its report still follows
        cancelRun();
        isCancelScan = true;
        disappearWhenCancel = true;
        break;
    case StopCause::Background:
        break;
    }
    return true;
}

void CPortScanViewController::cancelRun()
{
    leaveRunning();
    setToMaxPortForCancel();
    m_portUI->showProgress(text("HUD_Cancel_Key"));
}

void CPortScanViewController::endScan()
{
    currentPort = 0;
    showProgressCounts();
    eventArrived(CToolEvent("statistics")
                     .add("probed", qlonglong(portTrackerArr.size()))
                     .add("open", qlonglong(openPortCount())));
    engineSelfStopped();   // idle look, status 0, indicator off, export button refreshed
    m_portUI->hideProgress();
    if (isCancelScan) {
        if (!disappearWhenCancel && screenUI())
            screenUI()->closeScreen();
        isCancelScan = false;
        return;
    }
    printPortReport();
    m_portUI->setCurrentPortText(text(m_stoppedByUser ? "PortScanView_Stopped_Key" : "NavBar_Done_Key"));
}

void CPortScanViewController::printPortReport()
{
    QStringList lines;
    if (openPortCount() == 0)
        lines << QStringLiteral("\t\t") + text("PortScanView_Port_None_Key");
    // "No open ports" of a stopped scan speaks only of the ports it got to.
    if (m_stoppedByUser) {
        lines << QStringLiteral("\t\t")
                + text("PortScanView_Stopped_Report_Key").arg(qsizetype(portTrackerArr.size())).arg(m_portCount);
    }
    addResultString(lines.join(u'\n') + QStringLiteral("\n\n"));
}
