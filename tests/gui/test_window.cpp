// The app window as a desktop user meets it: the layout follows the window's width, the
// keyboard reaches every control, sheets and alerts are modal, and the transcript can
// be selected and copied. The real scene, offscreen.
#include "Common/LocalizedStrings.h"
#include "adapters/QmlAlertPresenter.h"
#include "core/CAlertViewManager.h"
#include "core/CDatabaseWrapper.h"
#include "core/CRootViewController.h"
#include "platform/CUserDefaults.h"
#include "support/IcmpAccess.h"
#include "support/ShellTest.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QScopeGuard>

#include <set>

namespace {

// Remembers which button answered an alert.
struct PressedButton : CAlertViewDelegate
{
    void alertViewClickedButtonAtIndex(CAlertView *, int index) override { pressed = index; }
    int pressed = -1;
};

class WindowTest : public ShellTest
{
protected:
    // Opens a tool from its menu row and waits until its host field has the keyboard.
    void openTool(const char *row)
    {
        tap(item(row));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostField") && item("hostField")->hasActiveFocus(); }));
        if (!shell->isTabletLayout()) {
            ASSERT_TRUE(settled("phoneStack"));
        }
    }
    QmlToolSession *session() const { return qobject_cast<QmlToolSession *>(shell->currentScreenView()); }
    static QRectF sceneRect(QQuickItem *control)
    {
        return control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    }
    QString focusedName() const
    {
        QQuickItem *focused = window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
    QQuickItem *buttonWithText(const QString &text, QQuickItem *root = nullptr) const
    {
        root = root ? root : window->contentItem();
        if (root->isVisible() && root->inherits("QQuickAbstractButton") && root->property("text").toString() == text)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = buttonWithText(text, child))
                return found;
        }
        return nullptr;
    }
    // The names of the controls that one key, pressed again and again, puts the keyboard on.
    std::set<std::string> focusCycle(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        std::set<std::string> reached;
        for (int i = 0; i < 24; ++i) {
            press(key, modifiers);
            reached.insert(focusedName().toStdString());
        }
        return reached;
    }
    // A loopback ping run to its end, so that its log can be exported.
    void finishLoopbackPing()
    {
        openTool("toolMenuRow0");
        typeInto("hostField", "127.0.0.1");
        press(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=1 "); }));
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("exportButton"); }));
    }
    QString presentShareSheet(const QByteArray &contents)
    {
        const QString file = home() + "/shared.txt";
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
        out.close();
        session()->presentShareSheet(file);
        // Until it has its size, the sheet may stand below the window's edge.
        EXPECT_TRUE(waitFor([&] {
            return visibleOnScreen("share_open") && sceneRect(item("share_open")).bottom() < window->height();
        }));
        return file;
    }
};

} // namespace

TEST_F(WindowTest, FirstWindowFitsTheScreen)
{
    start(QmlAppShell::Layout::Tablet);
    const QSize available = window->screen()->availableGeometry().size();
    EXPECT_LE(window->width(), available.width());
    EXPECT_LE(window->height(), available.height());

    // A screen smaller than the layout's size bounds it; a larger one does not.
    EXPECT_EQ(QmlAppShell::initialWindowSize(true, QSize(1280, 800)), QSize(1180, 800));
    EXPECT_EQ(QmlAppShell::initialWindowSize(false, QSize(960, 540)), QSize(390, 540));
    EXPECT_EQ(QmlAppShell::initialWindowSize(false, QSize(1920, 1080)), QSize(390, 844));
}

TEST_F(WindowTest, LayoutFollowsTheWidthAndKeepsTheScreen)
{
    start(QmlAppShell::Layout::Auto);
    ASSERT_TRUE(resizeTo(420, 700, false));
    openTool("toolMenuRow0");
    typeInto("hostField", "example.test");
    QmlToolSession *shown = session();
    ASSERT_TRUE(shown);

    ASSERT_TRUE(resizeTo(1280, 700, true));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("startStopButton"); }));
    EXPECT_EQ(session(), shown);
    EXPECT_EQ(item("detailStack")->property("depth").toInt(), 1);
    EXPECT_EQ(item("hostField")->property("text").toString(), "example.test");

    ASSERT_TRUE(resizeTo(500, 700, false));
    ASSERT_TRUE(waitFor([&] { return item("phoneStack") && item("phoneStack")->property("depth").toInt() == 2; }));
    EXPECT_EQ(session(), shown);
    EXPECT_EQ(item("navRightButton")->property("text").toString(), shown->property("startStopTitle").toString());

    // The shell's own pages move over too.
    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return item("phoneStack")->property("depth").toInt() == 1; }));
    ASSERT_TRUE(shell->showPage("about"));
    ASSERT_TRUE(resizeTo(900, 700, true));
    EXPECT_TRUE(waitFor([&] { return visibleOnScreen("aboutVersion"); }));
}

TEST_F(WindowTest, ForcedLayoutStays)
{
    start(QmlAppShell::Layout::Phone);
    window->resize(1280, 700);
    QTest::qWait(100);
    EXPECT_FALSE(shell->isTabletLayout());
    EXPECT_TRUE(visibleOnScreen("phoneStack"));
}

TEST_F(WindowTest, NoControlOverlapsAnotherFrom360PixelsUp)
{
    start(QmlAppShell::Layout::Auto);
    openTool("toolMenuRow4");   // Whois: the page with the most controls
    const char *controls[] = {"navLeftButton", "navTitle", "navRightButton", "hostField",
                              "startStopButton", "addToServerBox", "whoisServerField",
                              "whoisServerSelectButton", "transcriptView"};
    for (const int width : {360, 420, 699, 700, 800, 1280}) {
        const bool tablet = width >= QmlAppShell::kTabletMinimumWidth;
        ASSERT_TRUE(resizeTo(width, 640, tablet)) << width;
        ASSERT_TRUE(waitFor([&] { return itemIn("toolPage", "hostField"); })) << width;
        QTest::qWait(50);
        std::vector<std::pair<QString, QRectF>> shown;
        for (const char *name : controls) {
            QQuickItem *control = itemIn("toolPage", name);
            if (control && control->width() > 0)
                shown.emplace_back(name, sceneRect(control));
        }
        if (tablet)
            shown.emplace_back("menuStack", sceneRect(item("menuStack")));
        ASSERT_GE(shown.size(), 7u) << width;
        for (size_t i = 0; i < shown.size(); ++i) {
            const QRectF &rect = shown[i].second;
            EXPECT_GE(rect.left(), 0) << width << " " << shown[i].first.toStdString();
            EXPECT_LE(rect.right(), width) << width << " " << shown[i].first.toStdString();
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(rect.intersects(shown[j].second))
                    << width << ": " << shown[i].first.toStdString() << " overlaps " << shown[j].first.toStdString();
        }
    }
}

TEST_F(WindowTest, SheetsAndAlertsAreModal)
{
    start(QmlAppShell::Layout::Phone);
    openTool("toolMenuRow0");
    presentShareSheet("log text");

    // Start under the dimmed area: the click closes the sheet and starts nothing (an
    // empty host would have brought the warning alert).
    tap(item("navRightButton"));
    EXPECT_FALSE(visibleOnScreen("sharePanel"));
    QTest::qWait(100);
    EXPECT_FALSE(shell->alerts()->alertVisible());

    // The keyboard does not reach the page under the sheet; Escape closes it.
    presentShareSheet("log text");
    press(Qt::Key_Return);
    QTest::keyClick(window, 'x');
    QTest::qWait(100);
    EXPECT_FALSE(shell->alerts()->alertVisible());
    EXPECT_EQ(session()->hostText(), "");
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !visibleOnScreen("sharePanel"); }));
    EXPECT_EQ(item("phoneStack")->property("depth").toInt(), 2);   // Escape went no further

    // An alert: nothing below reacts; Enter is the default (last) button, Escape cancels.
    // A deletion question is never confirmed by Enter: its default is Cancel.
    PressedButton answer;
    const struct
    {
        Qt::Key key;
        bool deletion;
        int expected;
    } presses[] = {{Qt::Key_Return, false, 1}, {Qt::Key_Escape, false, 0}, {Qt::Key_Return, true, 0}};
    for (const auto &[key, deletion, expected] : presses) {
        answer.pressed = -1;
        CAlertViewManager::sharedInstance()->registration(
            deletion ? CAlertView::deletionQuestion("Delete 1 task and its log?", &answer)
                     : std::make_unique<CAlertView>("Delete?", "", &answer, "No", QStringList{"Yes"}));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertLayer"); }));
        tap(item("hostField"));
        QTest::keyClick(window, 'y');
        EXPECT_EQ(session()->hostText(), "");
        press(key);
        EXPECT_TRUE(waitFor([&] { return !visibleOnScreen("alertLayer"); }));
        EXPECT_EQ(answer.pressed, expected);
    }

    // The recommend sheet of the menu closes on a click on the dimmed area.
    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return item("phoneStack")->property("depth").toInt() == 1; }));
    ASSERT_TRUE(settled("phoneStack"));
    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return shell->alerts()->sheetVisible(); }));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(window->width() / 2, 20));
    EXPECT_TRUE(waitFor([&] { return !shell->alerts()->sheetVisible(); }));
}

TEST_F(WindowTest, TabMovesThroughTheControlsAndEnterStarts)
{
    start(QmlAppShell::Layout::Tablet);
    openTool("toolMenuRow4");
    const QStringList order = {"whoisServerField", "whoisServerSelectButton", "addToServerBox", "optionsHeader",
                               "startStopButton", "transcriptArea", "toolbar_menu"};
    for (const QString &name : order) {
        press(Qt::Key_Tab);
        EXPECT_TRUE(item(qPrintable(name))->hasActiveFocus()) << name.toStdString() << " " << focusedName().toStdString();
    }
    // Back to the box: Space ticks it.
    item("addToServerBox")->forceActiveFocus();
    press(Qt::Key_Space);
    EXPECT_TRUE(session()->property("addToServerChecked").toBool());

    // Enter in the server field starts: the empty host is refused with the alert.
    item("whoisServerField")->forceActiveFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return shell->alerts()->alertVisible(); }));
    EXPECT_EQ(shell->alerts()->alertMessage(), LocalizedStrings::text("WhoisView_Alert_Empty_Host_IP_Key"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !shell->alerts()->alertVisible(); }));
    EXPECT_EQ(item("detailStack")->property("depth").toInt(), 1);   // Escape only closed the alert
}

// In both layouts the Options line lies between the add-to-server box and Start, both
// ways round; Enter or Space unfolds it, and then Tab goes through its fields in order.
TEST_F(WindowTest, TabAndShiftTabGoThroughTheOptionsInOrder)
{
    for (const auto layout : {QmlAppShell::Layout::Tablet, QmlAppShell::Layout::Phone}) {
        start(layout);
        const bool tablet = shell->isTabletLayout();
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        openTool("toolMenuRow0");
        const QString start = tablet ? "startStopButton" : "navRightButton";
        const QStringList fields = {"optionField_count", "optionField_interval", "optionField_size",
                                    "optionField_timeout"};
        // Tab from the host field along `forward`, then Shift+Tab all the way back.
        const auto walk = [&](const QStringList &forward) {
            for (const QString &name : forward.mid(1)) {
                press(Qt::Key_Tab);
                EXPECT_EQ(focusedName().toStdString(), name.toStdString());
            }
            for (qsizetype i = forward.size() - 2; i >= 0; --i) {
                press(Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_EQ(focusedName().toStdString(), forward[i].toStdString());
            }
        };
        walk({"hostField", "addToServerBox", "optionsHeader", start});
        QQuickItem *header = item("optionsHeader");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(header)->text(QAccessible::Name), "Options, collapsed");

        header->forceActiveFocus();
        press(Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("optionField_timeout"); }));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(header)->text(QAccessible::Name), "Options, expanded");
        item("hostField")->forceActiveFocus();
        walk(QStringList{"hostField", "addToServerBox", "optionsHeader"} + fields + QStringList{start});

        header->forceActiveFocus();
        press(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("optionField_count"); }));
        press(Qt::Key_Tab);
        EXPECT_EQ(focusedName().toStdString(), start.toStdString());
        shell.reset();
    }
}

// Both ways round, the keyboard reaches every button of both layouts, and Enter or Space
// presses the one it is on.
TEST_F(WindowTest, TabReachesTheToolbarExportAndTitleBarButtons)
{
    if (!canOpenIcmpSocket(AF_INET))
        GTEST_SKIP() << "no ICMP socket for this user: needs net.ipv4.ping_group_range or CAP_NET_RAW";
    start(QmlAppShell::Layout::Tablet);
    finishLoopbackPing();
    const std::set<std::string> tablet = {"toolbar_menu", "toolbar_settings", "toolbar_recommend", "toolbar_theme",
                                  "toolbar_about", "toolMenuRow0", "navRightButton", "hostField",
                                  "addToServerBox", "optionsHeader", "startStopButton", "exportButton",
                                  "transcriptArea"};
    item("toolMenuList")->forceActiveFocus();
    EXPECT_EQ(focusCycle(Qt::Key_Tab), tablet);
    EXPECT_EQ(focusCycle(Qt::Key_Backtab, Qt::ShiftModifier), tablet);

    item("exportButton")->forceActiveFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("sharePanel"); }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("sharePanel"); }));
    item("navRightButton")->forceActiveFocus();
    press(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return item("detailStack")->property("depth").toInt() == 0; }));
    item("toolbar_about")->forceActiveFocus();
    press(Qt::Key_Enter);
    EXPECT_TRUE(waitFor([&] { return visibleOnScreen("aboutContent"); }));

    shell.reset();
    start(QmlAppShell::Layout::Phone);
    const std::set<std::string> phoneMenu = {"navLeftButton", "navRightButton", "toolMenuRow0", "menuSettingsRow"};
    EXPECT_EQ(focusCycle(Qt::Key_Tab), phoneMenu);
    finishLoopbackPing();
    const std::set<std::string> phonePing = {"navLeftButton", "hostField", "addToServerBox", "optionsHeader",
                                     "navRightButton", "exportButton", "transcriptArea"};
    EXPECT_EQ(focusCycle(Qt::Key_Tab), phonePing);
    EXPECT_EQ(focusCycle(Qt::Key_Backtab, Qt::ShiftModifier), phonePing);
}

TEST_F(WindowTest, PhoneGoesBackWithEscapeAltLeftAndTheBackButton)
{
    start(QmlAppShell::Layout::Phone);
    const auto depth = [&] { return item("phoneStack")->property("depth").toInt(); };
    const std::function<void()> backs[] = {
        [&] { press(Qt::Key_Escape); },
        [&] { press(Qt::Key_Left, Qt::AltModifier); },
        [&] { QTest::mouseClick(window, Qt::BackButton, Qt::NoModifier, QPoint(100, 300)); },
    };
    for (const auto &back : backs) {
        openTool("toolMenuRow0");
        ASSERT_TRUE(settled("phoneStack"));
        back();
        EXPECT_TRUE(waitFor([&] { return depth() == 1; }));
        ASSERT_TRUE(settled("phoneStack"));
    }
    // The phone reaches Settings from the menu, and Escape leaves it.
    tap(item("menuSettingsRow"));
    ASSERT_TRUE(waitFor([&] { return depth() == 2; }));
    ASSERT_TRUE(settled("phoneStack"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return depth() == 1; }));
}

TEST_F(WindowTest, TranscriptSelectsAcrossLinesAndCopies)
{
    start(QmlAppShell::Layout::Phone);
    openTool("toolMenuRow0");
    session()->setTranscriptText("alpha\nbeta\ngamma\ndelta");
    QQuickItem *view = item("transcriptView");
    ASSERT_TRUE(waitFor([&] { return view->property("count").toInt() == 4; }));
    QTest::qWait(50);

    // A drag from inside the first line to inside the third.
    const auto characterPoint = [&](int row, int column) {
        QQuickItem *line = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, line), Q_ARG(int, row));
        QRectF cursor;
        QMetaObject::invokeMethod(line, "positionToRectangle", Q_RETURN_ARG(QRectF, cursor), Q_ARG(int, column));
        return line->mapToScene(cursor.center() + QPointF(1, 0)).toPoint();
    };
    const QPoint from = characterPoint(0, 2);
    const QPoint to = characterPoint(2, 3);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
    QmlTranscriptModel *transcript = session()->transcript();
    EXPECT_EQ(transcript->selectedText(), "pha\nbeta\ngam");

    // The context menu copies the selection.
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, to);
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("transcriptMenuCopy"); }));
    tap(item("transcriptMenuCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "pha\nbeta\ngam");

    // Ctrl+A and Ctrl+C take the whole transcript.
    item("transcriptArea")->forceActiveFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "alpha\nbeta\ngamma\ndelta");

    // "Copy text" in the share panel says that it copied.
    presentShareSheet("the log\n");
    tap(item("share_copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the log\n");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toast"); }));
    EXPECT_EQ(item("toastText")->property("text").toString(), LocalizedStrings::text("Share_Text_Copied_Key"));
}

// Without a desktop save dialog (no portal on the session bus), the app's own opens at
// phone width in the user's Documents folder with the file's name over the whole width.
// The name stays while the user moves between folders, a typed absolute path is saved
// as it stands, and the saved copy is confirmed.
TEST_F(WindowTest, SaveACopyThroughTheAppsOwnDialog)
{
    const QByteArray realHome = qgetenv("HOME");
    const QString userHome = home() + "/user";
    ASSERT_TRUE(QDir().mkpath(userHome + "/Documents/sub"));
    qputenv("HOME", userHome.toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });

    start(QmlAppShell::Layout::Phone);
    openTool("toolMenuRow0");
    presentShareSheet("saved log\n");
    tap(item("share_save"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("saveCopyDialog"); }));
    QQuickItem *name = item("saveCopyName");
    EXPECT_EQ(name->property("text").toString(), "shared.txt");
    EXPECT_GT(name->width(), window->width() * 0.8);
    EXPECT_EQ(item("saveCopyFolder")->property("text").toString(), userHome + "/Documents");

    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("saveCopyEntry_sub"); }));
    tap(item("saveCopyEntry_sub"));
    ASSERT_TRUE(waitFor([&] { return item("saveCopyFolder")->property("text").toString() == userHome + "/Documents/sub"; }));
    tap(item("saveCopyUp"));
    ASSERT_TRUE(waitFor([&] { return item("saveCopyFolder")->property("text").toString() == userHome + "/Documents"; }));
    EXPECT_EQ(name->property("text").toString(), "shared.txt");

    const QString target = home() + "/copy.txt";
    tap(name);
    press(Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : target)
        QTest::keyClick(window, character.toLatin1());
    tap(itemIn("saveCopyDialog", "navRightButton"));
    EXPECT_TRUE(waitFor([&] { return readFile(target) == "saved log\n"; }));
    EXPECT_FALSE(visibleOnScreen("saveCopyDialog"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toast"); }));
    EXPECT_EQ(item("toastText")->property("text").toString(), LocalizedStrings::format("Share_Copy_Saved_Key", target));

    // The same place again: the first Save says that the file exists, the second
    // replaces it.
    QFile older(target);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly | QIODevice::Truncate));
    older.write("older");
    older.close();
    presentShareSheet("saved log\n");
    tap(item("share_save"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("saveCopyDialog"); }));
    tap(item("saveCopyName"));
    press(Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : target)
        QTest::keyClick(window, character.toLatin1());
    tap(itemIn("saveCopyDialog", "navRightButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("saveCopyReplaceNote"); }));
    EXPECT_EQ(readFile(target), "older");
    tap(itemIn("saveCopyDialog", "navRightButton"));
    EXPECT_TRUE(waitFor([&] { return readFile(target) == "saved log\n"; }));
}

TEST_F(WindowTest, SettingsPageSavesCheckedValuesAtOnce)
{
    start(QmlAppShell::Layout::Tablet);
    tap(item("toolbar_settings"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("setting:whois/servers/ripe"); }));
    QQuickItem *field = item("setting:whois/servers/ripe");
    EXPECT_EQ(field->property("text").toString(), "whois.ripe.net");

    // A value that is no host name is refused and said why; the stored one stays.
    const auto enter = [&](const char *text) {
        tap(field);
        press(Qt::Key_A, Qt::ControlModifier);
        for (const char character : std::string(text))
            QTest::keyClick(window, character);
        press(Qt::Key_Return);
    };
    enter("not a host");
    EXPECT_TRUE(visibleOnScreen("settingProblem:whois/servers/ripe"));
    EXPECT_EQ(CUserDefaults::settingValue("whois/servers/ripe"), "whois.ripe.net");

    enter("whois.ripe.example");
    EXPECT_FALSE(visibleOnScreen("settingProblem:whois/servers/ripe"));
    EXPECT_EQ(CUserDefaults::settingValue("whois/servers/ripe"), "whois.ripe.example");
    EXPECT_EQ(CUserDefaults::whoisServerList().at(3), "whois.ripe.example");
}
