#pragma once

#include "platform/ui/CToolSessionUI.h"

// A tool screen's view role that records what the logic asked of it.
class RecordingSessionUI : public CToolSessionUI
{
public:
    void setScreenTexts(const ToolScreenTexts &texts) override { title = texts.title; }
    QString hostText() const override { return host; }
    void setHostText(const QString &text) override { host = text; }
    void setHostFieldEnabled(bool enabled) override { hostEnabled = enabled; }
    void hideKeyboard() override {}
    void setAddToServerVisible(bool visible) override { addToServerVisible = visible; }
    void setAddToServerEnabled(bool) override {}
    void setAddToServerChecked(bool) override {}
    void setTranscriptText(const QString &text) override { transcript = text; }
    void appendTranscriptText(const QString &text) override { transcript += text; }
    TranscriptGeometry transcriptGeometry() const override { return {400, offset, content}; }
    bool isTranscriptDragging() const override { return dragging; }
    void scrollTranscriptToEnd() override { ++scrolls; }
    void setTranscriptSelectable(bool) override {}
    void setRunningIndicator(bool running) override { indicator = running; }
    void setExportButtonVisible(bool visible) override { exportVisible = visible; }
    void setStartStopTitle(const QString &title, bool) override { startStop = title; }
    void setStartStopEnabled(bool enabled) override { startEnabled = enabled; }
    bool hasStartButtonInScreen() const override { return tablet; }
    void presentShareSheet(const QString &file) override { shared = file; }
    void closeScreen() override { closed = true; }

    QString title, host, transcript, startStop, shared;
    bool hostEnabled = true, addToServerVisible = true, indicator = false, exportVisible = false;
    bool dragging = false, closed = false, startEnabled = true, tablet = false;
    double offset = 0, content = 400;
    int scrolls = 0;
};
