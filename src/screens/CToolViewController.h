#pragma once

#include "core/CServerItem.h"
#include "core/CTaskItem.h"
#include "engines/CToolEvent.h"
#include "platform/ui/CToolSessionUI.h"
#include "platform/ui/CViewController.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

// One run at a time of a host tool, shared by every tool screen: the host check, the
// task and its log, Start/Stop by the task's status, engine lines handed to the main
// thread in order, the scroll rule, the idle and running looks, the run-end point,
// leaving the screen, and export. Each tool fills in the hooks at the bottom.
class CToolViewController : public CViewController
{
public:
    enum ViewControlType { NewRun = 0, StoredTask = 1 };

    CToolViewController();
    ~CToolViewController() override;

    // The host a run uses: blanks and tabs trimmed; other white space is part of it.
    static QString trimBlanksAndTabs(const QString &text);

    void setUI(CToolSessionUI *ui) { m_ui = ui; }
    void setViewControlType(int type) { viewControlType = type; }
    // A task handed to the screen is idle here whatever its row says (a run killed midway
    // leaves it at running): only a run of this screen makes it running.
    void setTaskItem(std::shared_ptr<CTaskItem> task);
    // Called each time a run that was started has gone idle again.
    void setRunEndHandler(std::function<void()> handler) { m_runEnd = std::move(handler); }
    // Called once Start has accepted the run's input, before anything of the run is stored
    // (the console opens the app's stores only then, so bad input touches no file).
    void setInputAcceptedHandler(std::function<void()> handler) { m_inputAccepted = std::move(handler); }
    // Hears the structured results of the current run in the order of its lines (the
    // console's JSON output is made of them).
    using EventObserver = std::function<void(const CToolEvent &event)>;
    void setEventObserver(EventObserver observer) { m_eventObserver = std::move(observer); }

    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void applicationDidEnterBackground();

    void doneButtonClick();
    void backButtonClick();
    void addServerListCheckBtnClicked();
    void emailBtnClicked();
    // The task's row and log have been removed: its run ends with nothing more written
    // to a log, and the screen closes where it is shown.
    void taskRemoved();

    // Main thread: one line of engine text for the transcript and the log.
    void addResultString(const QString &line);
    void setStartOrStopUI(bool running);
    // The view moved its Start button (the window switched layouts): redraw the controls.
    void startButtonPlacementChanged();

    int viewControlType = NewRun;
    std::shared_ptr<CTaskItem> taskItem;
    bool checkAddToServerList = false;
    bool started = false;

protected:
    // What an engine of one run uses to reach the screen from its own thread: lines
    // arrive on the main thread in the order posted, and nothing of a run reaches the
    // screen once a later run has started or the screen is gone.
    class RunPoster
    {
    public:
        void postResultString(const QString &line) const;
        void postEvent(const CToolEvent &event) const;
        void postEngineSelfStopped() const;

    private:
        friend class CToolViewController;
        CToolViewController *m_controller = nullptr;
        QPointer<QObject> m_mainThread;
        quint64 m_token = 0;
    };
    // The poster of the run now starting; engines get it in startEngine.
    RunPoster currentRunPoster() const;

    // Main thread: engine text of the current run, for the transcript and the log.
    void resultArrived(const QString &line);
    // Main thread: a structured result of the current run.
    void eventArrived(const CToolEvent &event);
    void stopTask();
    // The engine has ended the run by itself.
    void engineSelfStopped();
    // The task's log as the transcript, when there is one.
    void showStoredLog();
    CToolSessionUI *sessionUI() const { return m_ui; }

    // Hooks of each tool.
    virtual int32_t taskType() const = 0;
    virtual QString titleKey() const = 0;
    virtual QString hostPlaceholderKey() const { return QStringLiteral("PingView_Host_IP_Text_Key"); }
    virtual QString emptyHostTitleKey() const { return QStringLiteral("Alert_Title_Warning_Key"); }
    virtual QString emptyHostMessageKey() const = 0;
    // The server record the add-to-server box saves (host and port text are set already).
    virtual void describeServer(CServerItem &server) const { Q_UNUSED(server) }
    // What goes before a line when the transcript already has text: on screen, in the log.
    virtual QString viewJoint() const { return QStringLiteral("\n\n"); }
    virtual QString logJoint() const { return QStringLiteral("\n"); }
    // A tool whose run goes on while its screen is out of view (only Stop and the
    // background end it).
    virtual bool keepsRunningWhenHidden() const { return false; }
    // A tool whose in-screen Start button (tablet) is disabled while running instead of
    // turning into Stop.
    virtual bool disablesStartWhileRunning() const { return false; }
    // Called at the start of every Start/Stop press.
    virtual void startOrStopPressed() {}
    // The header written to the log before a run (the log only, never the view).
    virtual QString headerText(const QString &host) const;
    virtual bool writesHeaderOnNewRun() const { return true; }
    virtual bool writesHeaderOnRerun() const { return false; }
    // Checks the input before a run (the trimmed host, and whatever else the tool reads)
    // and says what is wrong through the alert queue. By default the host must not be empty.
    virtual bool acceptsRunInput(const QString &trimmedHost);
    // Whether Start runs the task given to the screen again in place (its row and log are
    // kept) rather than storing a new one.
    virtual bool startsAsRerun() const { return viewControlType == StoredTask; }
    // The port text a new task is stored with.
    virtual QString taskPortText() const { return QStringLiteral("0"); }
    // The tool's own fields of the task a run is about to store: a new task, or the
    // reopened one before it is saved again.
    virtual void fillTask(CTaskItem &task, bool newTask) { Q_UNUSED(task) Q_UNUSED(newTask) }
    // A tool whose run does not simply end on Stop, Close, leaving the screen or the
    // background (it ends only after the work in flight reports, or goes on) handles
    // that cause itself and returns true; false lets the session stop the engine at once.
    enum class StopCause { StopButton, Close, Disappear, Background };
    virtual bool handlesStop(StopCause cause) { Q_UNUSED(cause) return false; }
    // The controls have taken the running (true) or the idle look.
    virtual void runningLookChanged(bool running) { Q_UNUSED(running) }
    virtual void startEngine(const QString &trimmedHost) = 0;
    // Stops and drops the engine; the lines it still emits are posted as usual.
    virtual void stopEngine() = 0;

private:
    void deliverLine(quint64 token, const QString &line);
    void deliverEvent(quint64 token, const CToolEvent &event);
    void deliverSelfStopped(quint64 token);
    void clearForRun();
    void startNewRun(const QString &host, const QString &trimmedHost);
    void storeNewTask(const QString &host);
    void startRerun(const QString &trimmedHost);
    // Appends to the task's log while the run is logged; a failed write is reported once
    // and ends the logging of the run.
    void writeLog(const QByteArray &bytes);
    // The run has ended: the task's row says so too.
    void storeIdleStatus();
    void enterRunningState(const QString &trimmedHost);
    // The task's log file when it exists, else empty.
    QString existingLogPath() const;
    void resetExportButton();
    // The indicator stops and hides; the export button shows when the log exists.
    void endRunningIndicator();
    void stopRun();
    void listenForBackground();
    bool readerIsNearEnd() const;

    CToolSessionUI *m_ui = nullptr;
    std::function<void()> m_runEnd;
    std::function<void()> m_inputAccepted;
    EventObserver m_eventObserver;
    bool m_transcriptHasText = false;
    bool m_runIsLogged = true;   // false when the run's task could not be stored
    bool m_runStoreFailed = false;   // the run's start could not be written to its task's row
    quint64 m_runToken = 0;
    // Queued calls from engine threads land on this object, which lives on the main thread.
    std::unique_ptr<QObject> m_mainThread;
    QMetaObject::Connection m_background;
};
