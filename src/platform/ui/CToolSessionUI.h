#pragma once

#include <QString>

// The fixed texts of a tool screen, set once when it loads.
struct ToolScreenTexts
{
    QString title;
    QString hostLabel;
    QString hostPlaceholder;
    QString resultLabel;
    QString addToServerLabel;
};

// Where the reader is in the transcript, in points.
struct TranscriptGeometry
{
    double visibleHeight = 0;
    double scrollOffset = 0;
    double contentHeight = 0;
};

// What every view of a tool's run shows, a terminal too: the host and the transcript.
class CToolTranscriptUI
{
public:
    virtual ~CToolTranscriptUI() = default;

    virtual QString hostText() const = 0;
    virtual void setHostText(const QString &text) = 0;

    // Replaces the whole transcript (the empty text clears it).
    virtual void setTranscriptText(const QString &text) = 0;
    // Adds text at the end without touching what is there.
    virtual void appendTranscriptText(const QString &text) = 0;
};

// What a tool screen adds: the host field's state, the add-to-server box, where the
// reader is in the transcript, the running indicator, the Start/Stop control and the
// export button.
class CToolSessionUI : public CToolTranscriptUI
{
public:
    virtual void setScreenTexts(const ToolScreenTexts &texts) = 0;

    virtual void setHostFieldEnabled(bool enabled) = 0;
    virtual void hideKeyboard() = 0;

    virtual void setAddToServerVisible(bool visible) = 0;
    virtual void setAddToServerEnabled(bool enabled) = 0;
    virtual void setAddToServerChecked(bool checked) = 0;

    virtual TranscriptGeometry transcriptGeometry() const = 0;
    virtual bool isTranscriptDragging() const = 0;
    virtual void scrollTranscriptToEnd() = 0;
    virtual void setTranscriptSelectable(bool selectable) = 0;

    // Shown and animating, or stopped and hidden.
    virtual void setRunningIndicator(bool running) = 0;
    virtual void setExportButtonVisible(bool visible) = 0;
    virtual void setStartStopTitle(const QString &title, bool running) = 0;
    virtual void setStartStopEnabled(bool enabled) = 0;
    // A tablet's Start button in the screen, rather than the title bar's button.
    virtual bool hasStartButtonInScreen() const = 0;
    // The platform's share sheet with one file.
    virtual void presentShareSheet(const QString &file) = 0;
    // Leaves the screen: back on a phone, an empty detail area on a tablet.
    virtual void closeScreen() = 0;
    // The options of the next run have changed (a reopened task brings its own).
    virtual void runOptionsChanged() {}
};
