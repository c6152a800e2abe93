#include "ConsoleAlertPresenter.h"

#include "JournalLog.h"
#include "JsonLines.h"
#include "TerminalText.h"

#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

// Asks on the terminal with the alert's last button (Yes) against its first; any answer
// but y or yes is the first.
int askOnTerminal(const CAlertView &alert)
{
    const QStringList buttons = alert.buttonTitles();
    std::fputs("[y/N] ", stderr);
    std::fflush(stderr);
    char line[64] = {};
    if (!std::fgets(line, sizeof line, stdin))
        return 0;
    const QString answer = QString::fromLocal8Bit(line).trimmed().toLower();
    return answer == u"y" || answer == u"yes" ? int(buttons.size() - 1) : 0;
}

} // namespace

void ConsoleAlertPresenter::presentAlert(CAlertView *alert)
{
    if (m_json)
        JsonLines::printError(alert->message, alert->title);
    else
        std::fprintf(stderr, "%s%s: %s\n", JournalLog::prefix(stderr, JournalLog::Warning).constData(),
                     qPrintable(TerminalText::line(alert->title)),
                     qPrintable(TerminalText::line(alert->message)));
    const bool confirmation = alert->buttonTitles().size() > 1;
    if (!confirmation && !alert->notice)
        m_sawWarning = true;
    // A confirmation is asked only of a person at a terminal; otherwise only --yes says yes.
    const bool ask = confirmation && !m_assumeYes && ::isatty(STDIN_FILENO);
    const int answer = confirmation && m_assumeYes ? 1 : 0;
    // Answered from the event loop, as a person would, not from inside show().
    QTimer::singleShot(0, [alert, answer, ask] { alert->pressButton(ask ? askOnTerminal(*alert) : answer); });
}
