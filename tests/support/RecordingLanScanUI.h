#pragma once

#include "platform/ui/CLanScanUI.h"
#include "screens/CLanScanViewController.h"

#include <QStringList>

// The LAN scan screen's view as a recording: the result count at every reload, the
// overlay's label while shown, the last progress and the rows scrolled to.
struct RecordingLanScanUI : CLanScanUI
{
    explicit RecordingLanScanUI(CLanScanViewController &screen) : screen(screen) {}

    void reloadData() override { counts << screen.resultCountText(); }
    void scrollToRow(int row) override { scrolledRows.push_back(row); }
    void showProgress(const QString &label) override
    {
        overlay = label;
        ++overlaysShown;
    }
    void setProgress(float value) override { progress = value; }
    void hideProgress() override { overlay.clear(); }

    CLanScanViewController &screen;
    QStringList counts;
    std::vector<int> scrolledRows;
    QString overlay;
    int overlaysShown = 0;
    float progress = -1;
};
