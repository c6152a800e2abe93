#include "QmlToolSession.h"

#include "screens/CHostSuggestions.h"
#include "screens/CToolViewController.h"
#include "screens/ToolCatalog.h"

namespace {
// As many as a short drop-down shows without scrolling.
constexpr qsizetype kShownSuggestions = 6;
}

QmlToolSession::QmlToolSession(std::weak_ptr<CToolViewController> controller, std::function<void()> close,
                               bool tablet)
    : m_controller(controller), m_close(std::move(close)), m_options(controller), m_tablet(tablet)
{
    auto tool = m_controller.lock();
    if (!tool)
        return;
    tool->takeRememberedOptions();
    const ToolDescriptor *descriptor = ToolCatalog::toolOfTask(tool->taskType());
    m_exitRule = descriptor ? descriptor->exitRule : ToolExitRule{};
    m_outcome = ToolOutcome(m_exitRule);
    tool->setEventObserver([this](const CToolEvent &event) { m_outcome.heard(event); });
    // The last events of a stopped run are queued before this, so they are heard first.
    tool->setRunEndHandler([this] { QMetaObject::invokeMethod(this, &QmlToolSession::runEnded, Qt::QueuedConnection); });
}

QmlToolSession::~QmlToolSession()
{
    if (auto tool = m_controller.lock()) {
        tool->setEventObserver({});
        tool->setRunEndHandler({});
    }
}

void QmlToolSession::runEnded()
{
    m_outcomeText = m_outcome.summary(m_texts.title, m_stopPressed);
    m_outcome = ToolOutcome(m_exitRule);
    m_stopPressed = false;
    emit stateChanged();
}

void QmlToolSession::setRunningIndicator(bool running)
{
    if (running)
        m_outcomeText.clear();
    set(m_running, running);
}

QString QmlToolSession::toolName() const
{
    const auto controller = m_controller.lock();
    const ToolDescriptor *tool = controller ? ToolCatalog::toolOfTask(controller->taskType()) : nullptr;
    return tool ? QString::fromLatin1(tool->name) : QString();
}

QStringList QmlToolSession::hostSuggestions() const
{
    return CHostSuggestions::matching(m_knownHosts, m_hostText, kShownSuggestions);
}

void QmlToolSession::readHostSuggestions()
{
    m_knownHosts = CHostSuggestions::recentHosts();
    emit hostSuggestionsChanged();
}

void QmlToolSession::setTablet(bool tablet)
{
    m_tablet = tablet;
    if (auto controller = m_controller.lock())
        controller->startButtonPlacementChanged();
}

void QmlToolSession::startStop()
{
    m_stopPressed = m_stopPressed || m_startStopRunning;
    if (auto controller = m_controller.lock())
        controller->doneButtonClick();
}

void QmlToolSession::close()
{
    if (auto controller = m_controller.lock())
        controller->backButtonClick();
}

void QmlToolSession::toggleAddToServer()
{
    if (auto controller = m_controller.lock())
        controller->addServerListCheckBtnClicked();
}

void QmlToolSession::exportLog()
{
    if (auto controller = m_controller.lock())
        controller->emailBtnClicked();
}

void QmlToolSession::setScreenTexts(const ToolScreenTexts &texts)
{
    m_texts = texts;
    emit textsChanged();
}

void QmlToolSession::setHostText(const QString &text)
{
    if (m_hostText == text)
        return;
    m_hostText = text;
    m_options.setHost(text);
    emit hostTextChanged();
    emit hostSuggestionsChanged();
}

void QmlToolSession::setTranscriptText(const QString &text)
{
    m_transcript.reset(text);
    emit transcriptReset();
}

TranscriptGeometry QmlToolSession::transcriptGeometry() const
{
    // The page answers the signal at once, updating the bound properties read below.
    emit const_cast<QmlToolSession *>(this)->geometryNeeded();
    return {m_visibleHeight, m_scrollOffset, m_contentHeight};
}

void QmlToolSession::setStartStopTitle(const QString &title, bool running)
{
    m_startStopTitle = title;
    m_startStopRunning = running;
    emit stateChanged();
}
