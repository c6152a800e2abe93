#pragma once

#include <QString>

// The LAN detail screen's view: the rows (read back from the screen when reloaded), the
// name and note fields, the overlay of a wake-on-LAN send, the pasteboard and the share
// sheet.
class CLanScanDetailUI
{
public:
    virtual ~CLanScanDetailUI() = default;
    virtual void reloadData() = 0;
    virtual void setNameAndNote(const QString &name, const QString &note) = 0;
    virtual QString nameText() const = 0;
    virtual QString noteText() const = 0;
    virtual void showProgress(const QString &label) = 0;
    virtual void hideProgress() = 0;
    virtual void setPasteboardText(const QString &text) = 0;
    // The platform's share sheet with one file.
    virtual void presentShareSheet(const QString &file) = 0;
    // Leaves the screen: back on a phone, an empty detail area on a tablet.
    virtual void closeScreen() = 0;
};
