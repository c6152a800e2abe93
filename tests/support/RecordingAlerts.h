#pragma once

#include "platform/CAlertView.h"

#include <QCoreApplication>
#include <QStringList>

// An alert presenter that records each alert's title and message and presses its first
// button from the event loop, as a user would.
struct RecordingAlerts : CAlertPresenter
{
    void presentAlert(CAlertView *alert) override
    {
        titles << alert->title;
        messages << alert->message;
        QMetaObject::invokeMethod(qApp, [alert] { alert->pressButton(0); }, Qt::QueuedConnection);
    }
    void dismissAlert(CAlertView *) override {}

    QStringList titles;
    QStringList messages;
};
