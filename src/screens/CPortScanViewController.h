#pragma once

#include "CToolViewController.h"
#include "core/CPortListParser.h"
#include "engines/CPortScanWrapper.h"
#include "platform/ui/CPortScanUI.h"
#include "platform/ui/SplitViewRole.h"

#include <QElapsedTimer>
#include <bitset>
#include <vector>

// The Port scan screen: the shared tool session over a host and a port list. A run walks
// the list one probe at a time, each port at most once, starting the next probe from the
// previous outcome; open ports go to the transcript with their well-known names and a
// report closes the run. Stop, Close and leaving the screen all wait for the probe in
// flight; the background does not stop a scan.
class CPortScanViewController : public CToolViewController, private CPortScanWrapperDelegate
{
public:
    CPortScanViewController();
    ~CPortScanViewController() override;

    QString screenName() const override { return QStringLiteral("PortScanView"); }
    // A screen: the port list, the progress and the port field.
    void setPortScanUI(CPortScanUI *ui) { m_portUI.setWhole(ui); }
    // A view without a port field to enable (a terminal).
    void setPortScanProgressUI(CPortScanProgressUI *ui) { m_portUI.setPart(ui); }

    void viewDidLoad() override;
    void viewDidAppear() override;

    // Reads a port list into portRange; false (and no entries) when it is invalid.
    bool paserPortRange(const QString &text);
    // The next port to probe, each at most once per run; 0 when the walk is over.
    long getNextPort();
    void setToMaxPortForCancel() { portIndex = long(portRange.size()); }
    void printPortReport();
    // The distinct ports of portRange: what a whole run probes.
    long portCount() const;
    static QString getMappedPortName(long port) { return CPortScanWrapper::getMappedPortName(port); }
    // The port list of a preset ("top", "well-known", "all"); empty for any other text.
    static QString presetPorts(const QString &preset);
    // A time left, roughly: "40 s", "3 min", "2 h 5 min".
    static QString estimateText(double seconds);
    // A run, or the last probe of a stopped one, is going.
    bool isScanning() const { return currentPort != 0; }

    std::vector<CPortRange> portRange;
    long portIndex = -1;
    long currentPort = 0;
    std::vector<CScanPortItem> portTrackerArr;
    bool isCancelScan = false;
    bool disappearWhenCancel = false;

protected:
    void describeServer(CServerItem &server) const override { server.strServerPort = m_portText; }
    void fillTask(CTaskItem &task, bool newTask) override;
    QString headerText(const QString &host) const override;
    bool acceptsRunInput(const QString &trimmedHost) override;
    bool handlesStop(StopCause cause) override;
    void runningLookChanged(bool running) override { enablePortField(!running); }
    void startEngine(const QString &trimmedHost) override;
    void stopEngine() override { portScanWrapper.cancel(); }

private:
    // One step of the walk over portRange; false when it has no next port.
    bool nextPort(long &port);
    bool isTrackedPort(long port) const { return m_tracked.test(size_t(port)); }
    void didConnectPort() override { recordOutcome(true); }
    void didFailedToConnectPort(const QString &) override { recordOutcome(false); }
    void recordOutcome(bool opened);
    void probe(long port);
    // The probe in flight is the last: Stop, Close or leaving the screen.
    void cancelRun();
    void endScan();
    // Open ports and "n of N" above the transcript.
    void showProgressCounts();
    long openPortCount() const { return m_openPortCount; }
    void warn(const QString &messageKey) const;
    // A screen's port field; a terminal has none.
    void enablePortField(bool enabled) const;

    SplitViewRole<CPortScanProgressUI, CPortScanUI> m_portUI;
    CPortScanWrapper portScanWrapper{this};
    QString m_host;       // trimmed, as probed
    QString m_portText;   // as typed
    bool m_quickRun = false;
    // Stop was pressed during this run: its report and display say so.
    bool m_stoppedByUser = false;
    long m_portCount = 0;
    QString m_portCountText;
    long m_openPortCount = 0;    // of portTrackerArr
    QElapsedTimer m_scanClock;   // since the scan started, for the estimate of the time left
    QString m_progressText, m_estimateText;   // of the strings table, for this run
    qint64 m_estimateSeconds = -1;            // the time left that m_estimate reads
    QString m_estimate;
    // The ports probed in this run, beside portTrackerArr: a fixed size whatever the list.
    std::bitset<65536> m_tracked;
};
