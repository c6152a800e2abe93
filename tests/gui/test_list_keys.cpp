// The lists through the keyboard on the real scene offscreen, in both layouts: the menu
// opens a row with Space; after two real pings on loopback, the recent task list moves its keyboard row with the arrows
// under a focus ring, Delete asks the removal question and removes the row only once it
// is confirmed, and Enter opens the row; Ctrl+F puts the keyboard in the server search.
// Start, Delete and the search tell their keys in their tooltips.
#include "core/CDatabaseWrapper.h"
#include "support/IcmpAccess.h"
#include "support/ShellTest.h"

#include <algorithm>

namespace {

class ListKeysGui : public ShellTest, public ::testing::WithParamInterface<QmlAppShell::Layout>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!canOpenIcmpSocket(AF_INET))
            GTEST_SKIP() << "no ICMP socket for this user: needs net.ipv4.ping_group_range or CAP_NET_RAW";
    }
    bool phone() const { return GetParam() == QmlAppShell::Layout::Phone; }
    const char *menuStack() const { return phone() ? "phoneStack" : "menuStack"; }
    // The screen's own Start/Stop: in the page on a tablet, in the title bar on a phone.
    QQuickItem *startStop() const { return phone() ? itemIn("toolPage", "navRightButton") : item("startStopButton"); }
    // A ping from the menu until its first reply, then Stop; the phone goes back to the menu.
    void pingFromMenu(const QString &host)
    {
        // The store keeps dates in whole seconds: a run in the next one is the newer.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(waitFor([&] { return QDateTime::currentSecsSinceEpoch() > now; }));
        tap(item("toolMenuRow0"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostField") && transcript().isEmpty(); }));
        ASSERT_TRUE(settled(phone() ? "phoneStack" : "detailStack"));
        typeInto("hostField", host);
        const struct
        {
            QQuickItem *control;
            const char *tip;
        } tips[] = {{startStop(), "Start (Enter)"},
                    {itemIn("toolPage", "helpButton"), "Help (F1)"},
                    {itemIn("toolPage", "transcriptArea"), "Zoom (Ctrl +/\u2212)"}};
        for (const auto &tip : tips)
            EXPECT_TRUE(showsTip(tip.control, QString::fromUtf8(tip.tip))) << tip.tip;
        tap(startStop());
        ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=0 "); }));
        tap(startStop());
        ASSERT_TRUE(waitFor([&] { return transcript().contains("packet loss"); }));
        // The end of a run may ask for a review: not now.
        if (visibleOnScreen("alertLayer"))
            tap(item("alertButton0"));
        if (phone()) {
            tap(itemIn("toolPage", "navLeftButton"));
            ASSERT_TRUE(settled("phoneStack"));
        }
    }
    void openFromMenu(const char *row, const char *page)
    {
        tap(item(row));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen(page); }));
        ASSERT_TRUE(settled(menuStack()));
    }
    // Rests the pointer on a control until a tooltip with that text is drawn.
    bool showsTip(QQuickItem *control, const QString &tip)
    {
        if (!control)
            return false;
        QTest::mouseMove(window, control->mapToScene(QPointF(control->width() / 2, control->height() / 2)).toPoint());
        return waitFor([&] { return hasText(window->contentItem(), tip); });
    }
    static bool hasText(QQuickItem *root, const QString &text)
    {
        if (!root->isVisible())
            return false;
        if (root->property("text").toString() == text)
            return true;
        const auto children = root->childItems();
        return std::any_of(children.begin(), children.end(), [&](QQuickItem *child) { return hasText(child, text); });
    }
    QString rowTitle(int row) const
    {
        QQuickItem *found = itemIn("recentTaskPage", QByteArray("listRow" + QByteArray::number(row)).constData());
        return found ? found->property("title").toString() : QString();
    }
};

TEST_P(ListKeysGui, ArrowsDeleteEnterAndFind)
{
    start(GetParam());
    ASSERT_NO_FATAL_FAILURE(pingFromMenu("127.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(pingFromMenu("127.0.0.2"));

    // The menu's arrows and Space open Servers; there Ctrl+F puts the keyboard in the
    // search field from anywhere on the list.
    QQuickItem *menu = item("toolMenuList");
    menu->forceActiveFocus();
    for (int row = 0; row < 7; ++row)
        press(Qt::Key_Down);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("serverListPage"); }));
    ASSERT_TRUE(settled(menuStack()));
    QQuickItem *search = item("serverSearchField");
    ASSERT_TRUE(search);
    itemIn("serverListPage", "tickedList")->forceActiveFocus();
    EXPECT_FALSE(search->hasActiveFocus());
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(search->hasActiveFocus());
    EXPECT_TRUE(showsTip(search, "Search (Ctrl+F)"));
    tap(itemIn("serverListPage", "navLeftButton"));
    ASSERT_TRUE(settled(menuStack()));

    ASSERT_NO_FATAL_FAILURE(openFromMenu("toolMenuRow8", "recentTaskPage"));
    ASSERT_TRUE(waitFor([&] { return rowTitle(1) == "127.0.0.1"; }));
    EXPECT_EQ(rowTitle(0), "127.0.0.2");
    EXPECT_TRUE(showsTip(itemIn("recentTaskPage", "listRemoveButton"), "Delete (Del)"));
    QQuickItem *list = itemIn("recentTaskPage", "tickedList");
    list->forceActiveFocus();
    QQuickItem *ring = findItem(list, QLatin1String("listFocusRing"), false);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible());

    const struct
    {
        Qt::Key key;
        int row;
    } moves[] = {{Qt::Key_Down, 1}, {Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_Up, 0}};
    for (const auto &move : moves) {
        press(move.key);
        EXPECT_EQ(list->property("currentIndex").toInt(), move.row);
        QQuickItem *row = itemIn("recentTaskPage", QByteArray("listRow" + QByteArray::number(move.row)).constData());
        EXPECT_TRUE(waitFor([&] { return ring->y() == row->y(); })) << "the ring stays off row " << move.row;
    }

    // Delete asks the toolbar's question for one task; cancelled, both stay; confirmed,
    // the keyboard's row goes, and on a tablet its run on show with it.
    const struct
    {
        Qt::Key answer;
        int rowsLeft;
    } answers[] = {{Qt::Key_Escape, 2}, {Qt::Key_Return, 1}};
    for (const auto &answer : answers) {
        press(Qt::Key_Delete);
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertLayer"); }));
        EXPECT_EQ(item("alertMessage")->property("text").toString(), "Delete 1 task and its log?");
        EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 2u);
        if (answer.answer == Qt::Key_Return)
            press(Qt::Key_Tab);   // from Cancel, the default, to Delete
        press(answer.answer);
        ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("alertLayer"); }));
        ASSERT_TRUE(waitFor([&] { return list->property("count").toInt() == answer.rowsLeft; }));
        EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), size_t(answer.rowsLeft));
    }
    EXPECT_EQ(rowTitle(0), "127.0.0.1");

    // Back on the list, Enter opens the keyboard's row.
    ASSERT_TRUE(waitFor([&] { return list->hasActiveFocus(); }));
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return transcript().contains("127.0.0.1 ping statistics"); }));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ListKeysGui,
                         ::testing::Values(QmlAppShell::Layout::Phone, QmlAppShell::Layout::Tablet),
                         [](const auto &info) {
                             return info.param == QmlAppShell::Layout::Phone ? "Phone" : "Tablet";
                         });

} // namespace
