#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A choice of actions with a cancel button. The handler hears the index pressed: 0 is
// the cancel button, 1… the other buttons in order.
struct CActionSheet
{
    QString title;
    QString cancelButtonTitle;
    QStringList otherButtonTitles;
    std::function<void(int)> handler;

    static constexpr int kCancelIndex = 0;
};

class CActionSheetUI
{
public:
    virtual ~CActionSheetUI() = default;
    virtual void presentActionSheet(const CActionSheet &sheet) = 0;
    // Closes the sheet now on screen without calling its handler.
    virtual void dismissActionSheet() = 0;
};
