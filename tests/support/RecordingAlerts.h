#pragma once

#include "platform/CAlertView.h"

#include <QCoreApplication>
#include <QStringList>

// An alert presenter that records each alert's title and message and presses a button
// (the first unless told otherwise) from the event loop, as a user would.
struct RecordingAlerts : CAlertPresenter
{
    void presentAlert(CAlertView *alert) override
    {
        titles << alert->title;
        messages << alert->message;
        tags << alert->tag;
        QMetaObject::invokeMethod(qApp, [alert, index = answer] { alert->pressButton(index); }, Qt::QueuedConnection);
    }
    void dismissAlert(CAlertView *) override {}

    int answer = 0;
    QStringList titles;
    QStringList messages;
    QList<int> tags;
};
