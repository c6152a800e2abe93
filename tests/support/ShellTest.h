#pragma once

#include "adapters/QmlAppShell.h"
#include "adapters/QmlToolSession.h"
#include "core/CAlertViewManager.h"
#include "core/CAppDelegate.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

// The real app, started offscreen in the test's process with a fresh home, and the
// means to find and touch its items the way a user would.
class ShellTest : public TempHomeTest
{
protected:
    void start(QmlAppShell::Layout layout)
    {
        shell = std::make_unique<QmlAppShell>(layout);
        delegate.didFinishLaunching(shell.get());
        window = shell->window();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        shell.reset();
        // The alert queue is the process's: an alert this app left unanswered (a review
        // prompt after its runs) would hold back every alert of the next test.
        CAlertViewManager::sharedInstance()->stack.clear();
        CAlertViewManager::sharedInstance()->currentAlertNode = nullptr;
        TempHomeTest::TearDown();
    }

    // Items made by StackView and Loader are found through the visual tree only. Pages
    // not on show (the ones below in a stack) are hidden, so a visible item of the name
    // is preferred to a hidden one.
    QQuickItem *item(const char *name) const
    {
        QQuickItem *root = window->contentItem();
        if (QQuickItem *shown = findItem(root, QLatin1String(name), true))
            return shown;
        return findItem(root, QLatin1String(name), false);
    }
    static QQuickItem *findItem(QQuickItem *root, QLatin1String name, bool visibleOnly)
    {
        if (visibleOnly && !root->isVisible())
            return nullptr;
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = findItem(child, name, visibleOnly))
                return found;
        }
        return nullptr;
    }
    // Waits until the stack of that name has finished its page transition.
    bool settled(const char *stackName) const
    {
        return waitFor([&] { return !item(stackName)->property("busy").toBool(); });
    }
    // Taps the centre of a visible item, once a sheet sliding in has brought it inside the
    // window. The click is delivered at once; what it queued (focus, bindings) runs before
    // the tap returns, and callers wait for anything slower.
    void tap(QQuickItem *target)
    {
        ASSERT_TRUE(target);
        const auto centre = [&] { return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)); };
        ASSERT_TRUE(waitFor([&] { return QRectF(0, 0, window->width(), window->height()).contains(centre()); }))
            << "never inside the window: " << target->objectName().toStdString();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre().toPoint());
        QCoreApplication::processEvents();
    }
    // How far the last line of the transcript on show is below the bottom of its view,
    // the empty space below the text left out: about 0 while the view shows the end.
    double transcriptDistanceFromEnd() const
    {
        QQuickItem *view = item("transcriptView");
        const double text = view->property("contentHeight").toDouble() - 120;
        const double offset = view->property("contentY").toDouble() - view->property("originY").toDouble();
        return text - (view->height() + offset);
    }
    // Turns the mouse wheel over the centre of an item by whole notches; positive notches
    // scroll towards the top.
    void turnWheel(QQuickItem *target, int notches)
    {
        ASSERT_TRUE(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QWheelEvent wheel(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
        QCoreApplication::processEvents();
    }
    // Taps a text field and types into it.
    void typeInto(const char *field, const QString &text)
    {
        tap(item(field));
        for (const QChar character : text)
            QTest::keyClick(window, character.toLatin1());
    }
    // The transcript of the tool screen on show.
    QString transcript() const
    {
        auto *session = qobject_cast<QmlToolSession *>(shell->currentScreenView());
        return session ? session->transcript()->text() : QString();
    }
    // The visible item of that name inside a visible item of another name.
    QQuickItem *itemIn(const char *parent, const char *name) const
    {
        QQuickItem *scope = item(parent);
        return scope && scope->isVisible() ? findItem(scope, QLatin1String(name), true) : nullptr;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window, key, modifiers);
        QTest::qWait(20);
    }
    // Resizes the window and waits until its frame follows.
    bool resizeTo(int width, int height, bool tablet)
    {
        window->resize(width, height);
        return waitFor([&] { return window->width() == width && shell->isTabletLayout() == tablet; });
    }
    bool visibleOnScreen(const char *name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible() && found->opacity() > 0;
    }

    CAppDelegate delegate;
    std::unique_ptr<QmlAppShell> shell;
    QQuickWindow *window = nullptr;
};
