#pragma once

#include "QmlChange.h"
#include "QmlToolOptions.h"
#include "QmlTranscriptModel.h"
#include "platform/ui/CToolSessionUI.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class CToolViewController;

// A tool screen's view role for Qt Quick: the page binds to these properties and calls
// the user actions; the transcript is a list model of rows that grows by appends (never
// the whole text per line).
class QmlToolSession : public QObject, public CToolSessionUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ToolSession)
    QML_UNCREATABLE("the shell makes one for each tool screen")
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString hostLabel READ hostLabel NOTIFY textsChanged)
    Q_PROPERTY(QString hostPlaceholder READ hostPlaceholder NOTIFY textsChanged)
    Q_PROPERTY(QString resultLabel READ resultLabel NOTIFY textsChanged)
    Q_PROPERTY(QString addToServerLabel READ addToServerLabel NOTIFY textsChanged)
    Q_PROPERTY(QString hostText READ hostText WRITE setHostText NOTIFY hostTextChanged)
    Q_PROPERTY(QmlTranscriptModel *transcript READ transcript CONSTANT)
    Q_PROPERTY(QmlToolOptions *options READ options CONSTANT)
    // Hosts of the history and the saved servers that the host field offers for its text.
    Q_PROPERTY(QStringList hostSuggestions READ hostSuggestions NOTIFY hostSuggestionsChanged)
    Q_PROPERTY(bool hostEnabled MEMBER m_hostEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool addToServerVisible MEMBER m_addToServerVisible NOTIFY stateChanged)
    Q_PROPERTY(bool addToServerEnabled MEMBER m_addToServerEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool addToServerChecked MEMBER m_addToServerChecked NOTIFY stateChanged)
    Q_PROPERTY(bool transcriptSelectable MEMBER m_selectable NOTIFY stateChanged)
    Q_PROPERTY(bool running MEMBER m_running NOTIFY stateChanged)
    Q_PROPERTY(bool exportVisible MEMBER m_exportVisible NOTIFY stateChanged)
    Q_PROPERTY(QString startStopTitle MEMBER m_startStopTitle NOTIFY stateChanged)
    Q_PROPERTY(bool startStopRunning MEMBER m_startStopRunning NOTIFY stateChanged)
    Q_PROPERTY(bool startStopEnabled MEMBER m_startStopEnabled NOTIFY stateChanged)
    // Written by the page: the transcript's geometry and whether the user drags it.
    Q_PROPERTY(double visibleHeight MEMBER m_visibleHeight)
    Q_PROPERTY(double scrollOffset MEMBER m_scrollOffset)
    Q_PROPERTY(double contentHeight MEMBER m_contentHeight)
    Q_PROPERTY(bool dragging MEMBER m_dragging)
    // Kept for the page: whether its view follows the newest line. It outlives the page,
    // which is built anew when the window switches layouts.
    Q_PROPERTY(bool followsTail MEMBER m_followsTail)
public:
    // `close` leaves the screen the way its frame shows it (back, or an empty detail area);
    // on a tablet Start/Stop is a button in the screen.
    QmlToolSession(std::weak_ptr<CToolViewController> controller, std::function<void()> close, bool tablet);

    QString title() const { return m_texts.title; }
    QString hostLabel() const { return m_texts.hostLabel; }
    QString hostPlaceholder() const { return m_texts.hostPlaceholder; }
    QString resultLabel() const { return m_texts.resultLabel; }
    QString addToServerLabel() const { return m_texts.addToServerLabel; }
    QmlTranscriptModel *transcript() { return &m_transcript; }
    QmlToolOptions *options() { return &m_options; }
    QStringList hostSuggestions() const;
    // The window switched layouts: Start moves between the title bar and the screen.
    void setTablet(bool tablet);

    // User actions.
    Q_INVOKABLE void startStop();
    Q_INVOKABLE void close();
    Q_INVOKABLE void toggleAddToServer();
    Q_INVOKABLE void exportLog();
    // The host field took the focus: the hosts it offers are read again.
    Q_INVOKABLE void readHostSuggestions();

    // CToolSessionUI
    void setScreenTexts(const ToolScreenTexts &texts) override;
    QString hostText() const override { return m_hostText; }
    void setHostText(const QString &text) override;
    void setHostFieldEnabled(bool enabled) override { set(m_hostEnabled, enabled); }
    void hideKeyboard() override { emit keyboardHideRequested(); }
    void setAddToServerVisible(bool visible) override { set(m_addToServerVisible, visible); }
    void setAddToServerEnabled(bool enabled) override { set(m_addToServerEnabled, enabled); }
    void setAddToServerChecked(bool checked) override { set(m_addToServerChecked, checked); }
    void setTranscriptText(const QString &text) override;
    void appendTranscriptText(const QString &text) override { m_transcript.append(text); }
    TranscriptGeometry transcriptGeometry() const override;
    bool isTranscriptDragging() const override { return m_dragging; }
    void scrollTranscriptToEnd() override { emit scrollToEndRequested(); }
    void setTranscriptSelectable(bool selectable) override { set(m_selectable, selectable); }
    void setRunningIndicator(bool running) override { set(m_running, running); }
    void setExportButtonVisible(bool visible) override { set(m_exportVisible, visible); }
    void setStartStopTitle(const QString &title, bool running) override;
    void setStartStopEnabled(bool enabled) override { set(m_startStopEnabled, enabled); }
    bool hasStartButtonInScreen() const override { return m_tablet; }
    void presentShareSheet(const QString &file) override { emit shareRequested(file); }
    void closeScreen() override { m_close(); }
    void runOptionsChanged() override { m_options.refresh(); }

signals:
    void textsChanged();
    void hostTextChanged();
    void stateChanged();
    void transcriptReset();
    void scrollToEndRequested();
    // Lines may come faster than frames: the page lays its rows out now, so that the
    // geometry it reports includes every row added so far.
    void geometryNeeded();
    void keyboardHideRequested();
    void shareRequested(const QString &file);
    void hostSuggestionsChanged();

private:
    template <typename T>
    void set(T &field, const T &value)
    {
        if (changeValue(field, value))
            emit stateChanged();
    }

    std::weak_ptr<CToolViewController> m_controller;
    std::function<void()> m_close;
    ToolScreenTexts m_texts;
    QmlTranscriptModel m_transcript;
    QmlToolOptions m_options;
    QStringList m_knownHosts;   // every host offered, read when the field takes the focus
    QString m_hostText;
    bool m_hostEnabled = true;
    bool m_addToServerVisible = true;
    bool m_addToServerEnabled = true;
    bool m_addToServerChecked = false;
    bool m_selectable = true;
    bool m_running = false;
    bool m_exportVisible = false;
    QString m_startStopTitle;
    bool m_startStopRunning = false;
    bool m_startStopEnabled = true;
    bool m_tablet = false;
    double m_visibleHeight = 0;
    double m_scrollOffset = 0;
    double m_contentHeight = 0;
    bool m_dragging = false;
    bool m_followsTail = true;
};
