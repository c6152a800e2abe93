#pragma once

#include "platform/CAlertView.h"
#include "platform/ui/CViewController.h"

#include <QString>
#include <any>
#include <functional>

class CBaseItem;
class CNavigationUI;
class CTickedListUI;

// One row of a ticked list as the views draw it.
struct TickedRow
{
    QString title;
    QString detail;   // the second line
    QString note;     // a short text at the row's end (e.g. the task type)
    bool ticked = false;
    bool current = false;
    QString icon;     // the row's own icon (an image name), when it has one
};

// The part that the task list and the server list share: rows that can be ticked, a
// select toggle that ticks or unticks them all, Remove for the ticked rows behind a
// confirmation (an information alert when nothing is ticked), swipe-to-delete of one row
// behind a confirmation that carries the row's item, and the row last opened highlighted.
// With no items the list shows one empty row, which cannot be opened, ticked or deleted.
class CTickedListViewController : public CViewController, public CAlertViewDelegate
{
public:
    static constexpr int kItemTagSelectToggle = 1;
    static constexpr int kItemTagRemove = 5;

    void setUI(CTickedListUI *list, CNavigationUI *navigation);

    virtual QString title() const = 0;
    virtual QString emptyRowText() const = 0;
    virtual int itemCount() const = 0;
    // In points.
    virtual int rowHeight() const = 0;
    virtual TickedRow rowAt(int row) const = 0;
    // Opens the item of a row (a tap on the row).
    virtual void didSelectRowAtIndex(int row) = 0;

    // The tick circle of a row.
    void cellSelected(int row);
    // A toolbar item, by tag: the select toggle or Remove.
    void didItemClicked(int tag);
    // Swipe-to-delete committed on a row: asks before the item goes.
    void commitDeleteAtIndex(int row);
    bool anyTicked() const;
    int tickedCount() const;

    void alertViewClickedButtonAtIndex(CAlertView *alert, int index) override;

protected:
    // The alerts of a removal: the question for one item and for several ("%1" is their
    // number), with the tags of the question on the ticked rows and on a swiped row, and
    // the information that nothing is ticked with its tag.
    struct RemovalAlerts
    {
        QString confirmOneKey;
        QString confirmManyKey;
        int confirmTag = 0;
        QString nothingTickedKey;
        int nothingTickedTag = 0;
        int swipeTag = 0;
    };
    virtual RemovalAlerts removalAlerts() const = 0;
    virtual CBaseItem *itemAt(int row) const = 0;
    // The item of a row as the swipe confirmation carries it.
    virtual std::any itemObject(int row) const = 0;
    // Yes on the confirmation of the ticked rows.
    virtual void removeData() = 0;
    // Yes on a swipe confirmation: removes the item when it is still listed and gives
    // its row, else -1.
    virtual int removeItemObject(const std::any &item) = 0;

    // Highlights row as the one last opened, clearing the highlight before.
    void markCurrentRow(int row);
    // Runs step behind the progress overlay titled HUD_Title_Key; when the overlay has gone
    // the select toggle follows the ticks and the list is redrawn.
    void runBehindProgress(std::function<void()> step);
    // The select toggle follows the ticks.
    void updateSelectToggle();
    void reloadData();

    CTickedListUI *m_list = nullptr;
    CNavigationUI *m_navigation = nullptr;

private:
    void askToRemove(int count, int tag, std::any item = {});
    void rowRemoved(int row);
};
