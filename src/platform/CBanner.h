#pragma once

#include <QString>
#include <chrono>

// Shows a drop-down notification banner inside the application, over whatever screen is
// on show: a text, a detail line, gone after a while, nothing on touch.
class CBannerPresenter
{
public:
    virtual ~CBannerPresenter() = default;
    virtual void showBanner(const QString &text, const QString &detail, std::chrono::milliseconds duration) = 0;
};

// The banner of the platform at hand (the window's, or none on a terminal).
class CBanner
{
public:
    static void setPresenter(CBannerPresenter *presenter);
    static CBannerPresenter *presenter();
    // Shown by the presenter when there is one.
    static void show(const QString &text, const QString &detail, std::chrono::milliseconds duration);
};
