#pragma once

class CExternalUI;
class CRootViewController;

// The application window and its frame (phone: a navigation stack around the menu;
// tablet: a left toolbar, the menu and a detail area).
class CAppShellUI
{
public:
    virtual ~CAppShellUI() = default;
    virtual bool isTabletLayout() const = 0;
    // Gives the menu its rows (the program knows which screens exist) and shows it.
    virtual void buildFrame(CRootViewController *menu) = 0;
    virtual void setNavigationBarColor(int red, int green, int blue) = 0;
    virtual void showWindow() = 0;
    // Opens web pages (the store page of the review prompt).
    virtual CExternalUI *externalUI() = 0;
};
