#pragma once

#include "core/CServerItem.h"
#include "core/CTaskItem.h"
#include "engines/CToolEvent.h"
#include "platform/ui/CToolSessionUI.h"
#include "platform/ui/CViewController.h"
#include "platform/ui/SplitViewRole.h"
#include "ToolOptionField.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

// What stays the same for every run of one tool's screen.
struct ToolProfile
{
    int32_t taskType;
    const char *titleKey;
    const char *emptyHostMessageKey;
    const char *hostPlaceholderKey = "PingView_Host_IP_Text_Key";
    const char *emptyHostTitleKey = "Alert_Title_Warning_Key";
    // The empty-host alert's title on a reopened task, when it is another.
    const char *storedTaskEmptyHostTitleKey = nullptr;
    // What goes before a line when the transcript already has text, on screen as in the log.
    const char *logJoint = "\n";
    // Whether the header (headerText) goes to the log before a new run, before a rerun.
    bool headerOnNewRun = true;
    bool headerOnRerun = false;
    // The run goes on while the screen is out of view (only Stop and the background end it).
    bool keepsRunningWhenHidden = false;
    // The in-screen Start button (tablet) is disabled while running instead of turning
    // into Stop.
    bool disablesStartWhileRunning = false;
    // Every output, the first too, brings the transcript to its end unless the user is
    // dragging it; otherwise only a reader near the end is brought along.
    bool followsEveryOutput = false;
};

// One run at a time of a host tool, shared by every tool screen: the host check, the
// task and its log, Start/Stop by the task's status, engine lines handed to the main
// thread in order, the scroll rule, the idle and running looks, the run-end point,
// leaving the screen, and export. Each tool fills in the hooks at the bottom.
class CToolViewController : public CViewController
{
public:
    enum ViewControlType { NewRun = 0, StoredTask = 1 };

    explicit CToolViewController(const ToolProfile &profile);
    ~CToolViewController() override;

    bool opensInDetailArea() const override { return true; }

    // The host a run uses: blanks and tabs trimmed; other white space is part of it.
    static QString trimBlanksAndTabs(const QString &text);

    // A screen: the transcript and every control.
    void setUI(CToolSessionUI *ui) { m_ui.setWhole(ui); }
    // A view that shows only the host and the transcript (a terminal).
    void setTranscriptUI(CToolTranscriptUI *ui) { m_ui.setPart(ui); }
    void setViewControlType(int type) { viewControlType = type; }
    // A task handed to the screen is idle here whatever its row says (a run killed midway
    // leaves it at running): only a run of this screen makes it running. Its options
    // become the options of the screen's runs.
    void setTaskItem(std::shared_ptr<CTaskItem> task);

    // The options the next run takes beyond the host (none: the tool's defaults). A
    // reopened task run with other options than its own is a task of its own.
    const CToolOptions &runOptions() const { return m_options; }
    // The options the tool takes, from its descriptor.
    std::span<const ToolOptionField> optionFields() const;
    // The options of the next run, of which those the tool refuses are dropped
    // (ToolOptionField::normalised); check them first to say why (checkAll).
    void setRunOptions(const CToolOptions &options);
    // One option changed on the screen: checked, taken for the next run and remembered
    // for the tool's new screens. Returns why the value was refused, or empty.
    QString chooseOption(const QString &key, const QString &value);
    // The options last chosen on a screen of this task type's tool.
    static CToolOptions rememberedOptions(int32_t taskType);
    // A new run's screen in the app starts with them (the command line takes only its
    // flags, and reads no settings before its input is accepted).
    void takeRememberedOptions();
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

    // Idle; Running; Ending: told to stop, the run's last report is still to come (the
    // task's record already reads idle).
    enum class RunState { Idle, Running, Ending };
    RunState runState() const { return m_runState; }
    // The kind of task the screen runs (TaskTypePing, …).
    int32_t taskType() const { return m_profile.taskType; }
    // Why the screen itself ended its last run ("count"), or nullptr when it did not.
    const char *runEndReason() const { return m_runEndReason; }

    int viewControlType = NewRun;
    std::shared_ptr<CTaskItem> taskItem;
    bool checkAddToServerList = false;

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
    // Ends the current run as Stop does, once the lines already posted have been shown;
    // `reason` tells why (runEndReason).
    void endRunAfterPostedLines(const char *reason);
    void stopTask();
    // The run is told to stop: its record reads idle; a run still going is Ending until
    // its end comes through setStartOrStopUI(false).
    void leaveRunning();
    // The engine has ended the run by itself.
    void engineSelfStopped();
    // The task's log as the transcript, when there is one.
    void showStoredLog();
    CToolTranscriptUI *transcriptUI() const { return m_ui.part(); }
    // Null when the view is not a screen.
    CToolSessionUI *screenUI() const { return m_ui.whole(); }

    const ToolProfile &profile() const { return m_profile; }

    // Hooks of each tool.
    // The server record the add-to-server box saves (host and port text are set already).
    virtual void describeServer(CServerItem &server) const { Q_UNUSED(server) }
    // Called at the start of every Start/Stop press.
    virtual void startOrStopPressed() {}
    // The header written to the log before a run (the log only, never the view); empty
    // writes none.
    virtual QString headerText(const QString &host) const;
    // Checks the input before a run (the trimmed host, and whatever else the tool reads)
    // and says what is wrong through the alert queue. By default the host must not be empty.
    virtual bool acceptsRunInput(const QString &trimmedHost);
    // The tool's own fields of the task a run is about to store: a new task (its port
    // text is "0" unless set here), or the reopened one before it is saved again.
    virtual void fillTask(CTaskItem &task, bool newTask) { Q_UNUSED(task) Q_UNUSED(newTask) }
    // A tool whose run does not simply end on Stop, Close, leaving the screen or the
    // background (it ends only after the work in flight reports, or goes on) handles
    // that cause itself and returns true; false lets the session stop the engine at once.
    enum class StopCause { StopButton, Close, Disappear, Background };
    virtual bool handlesStop(StopCause cause) { Q_UNUSED(cause) return false; }
    // Main thread: a structured result of the current run, heard by the tool itself.
    virtual void runEventArrived(const CToolEvent &event) { Q_UNUSED(event) }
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
    // The screen's controls in the running or the idle look.
    void showControls(bool running);
    void listenForBackground();
    bool readerIsNearEnd() const;
    // Start runs the task given to the screen again in place (its row and log are kept)
    // rather than storing a new one: a reopened task that was stored.
    bool startsAsRerun() const;
    QString emptyHostTitleKey() const;

    const ToolProfile m_profile;
    SplitViewRole<CToolTranscriptUI, CToolSessionUI> m_ui;
    std::function<void()> m_runEnd;
    std::function<void()> m_inputAccepted;
    EventObserver m_eventObserver;
    CToolOptions m_options;
    const char *m_runEndReason = nullptr;
    bool m_transcriptHasText = false;
    bool m_runIsLogged = true;   // false when the run's task could not be stored
    bool m_runStoreFailed = false;   // the run's start could not be written to its task's row
    quint64 m_runToken = 0;
    RunState m_runState = RunState::Idle;
    // Queued calls from engine threads land on this object, which lives on the main thread.
    std::unique_ptr<QObject> m_mainThread;
    QMetaObject::Connection m_background;
};
