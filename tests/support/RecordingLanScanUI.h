#pragma once

#include "platform/ui/CLanScanUI.h"
#include "screens/CLanScanViewController.h"

#include <QStringList>

// The LAN scan screen's view as a recording: the result count at every reload, the
// overlay's label while shown, the last progress, the rows scrolled to and the detail
// screens opened and closed.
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
    void showDetailScreen(const std::shared_ptr<CViewController> &detail) override { details.push_back(detail); }
    void closeDetailScreen(const CViewController *detail) override { closedDetails.push_back(detail); }

    CLanScanViewController &screen;
    QStringList counts;
    std::vector<int> scrolledRows;
    QString overlay;
    int overlaysShown = 0;
    float progress = -1;
    std::vector<std::shared_ptr<CViewController>> details;
    std::vector<const CViewController *> closedDetails;
};
