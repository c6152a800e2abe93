#include "ConsoleAlertPresenter.h"

#include "JsonLines.h"
#include "TerminalText.h"

#include <QTimer>
#include <cstdio>

void ConsoleAlertPresenter::presentAlert(CAlertView *alert)
{
    if (m_json)
        JsonLines::printError(alert->message, alert->title);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(TerminalText::escaped(alert->title)),
                     qPrintable(TerminalText::escaped(alert->message)));
    const bool confirmation = alert->buttonTitles().size() > 1;
    if (!confirmation)
        m_sawWarning = true;
    const int answer = confirmation && m_assumeYes ? 1 : 0;
    // Answered from the event loop, as a person would, not from inside show().
    QTimer::singleShot(0, [alert, answer] { alert->pressButton(answer); });
}
