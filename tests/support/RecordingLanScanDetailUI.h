#pragma once

#include "platform/ui/CLanScanDetailUI.h"
#include "screens/CLanScanDetailViewController.h"

#include <QStringList>
#include <optional>

// The LAN detail screen's view as a recording: each reload's rows as "label=value", the
// name and note fields (which a test types into), the overlay, the pasteboard, the file
// shared and whether it closed.
struct RecordingLanScanDetailUI : CLanScanDetailUI
{
    explicit RecordingLanScanDetailUI(CLanScanDetailViewController &screen) : screen(screen) {}

    void reloadData() override
    {
        rows.clear();
        for (int i = 0; i < screen.rowCount(); ++i)
            rows << screen.row(i).label + u'=' + screen.row(i).value;
        ++reloads;
    }
    void setNameAndNote(const QString &shownName, const QString &shownNote) override
    {
        name = shownName;
        note = shownNote;
    }
    QString nameText() const override { return name; }
    QString noteText() const override { return note; }
    void showProgress(const QString &label) override { overlay = label; }
    void hideProgress() override
    {
        overlay.clear();
        ++overlaysHidden;
    }
    void setPasteboardText(const QString &text) override { pasteboard = text; }
    void presentShareSheet(const QString &file) override { sharedFile = file; }
    void closeScreen() override { closed = true; }

    // The row of that label, or -1.
    int rowLabelled(const QString &label) const
    {
        for (int i = 0; i < screen.rowCount(); ++i) {
            if (screen.row(i).label == label)
                return i;
        }
        return -1;
    }

    CLanScanDetailViewController &screen;
    QStringList rows;
    int reloads = 0;
    QString name;
    QString note;
    QString overlay;
    int overlaysHidden = 0;
    std::optional<QString> pasteboard;
    QString sharedFile;
    bool closed = false;
};
