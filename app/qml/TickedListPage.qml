import QtQuick
import Ostrel

// A list screen with ticks (TickedListModel): title bar with Back, the rows, the toolbar
// with Delete and the select toggle, and the progress overlay while a step runs. The
// arrows move the keyboard's row, Enter or Space opens it; Delete asks to remove the
// ticked rows, or with none ticked the keyboard's row. A page puts its own items (a search
// field) above the rows through header, and may give the title bar a right button.
FocusScope {
    id: page
    property TickedListModel session
    // The picture every row shows.
    property string rowIcon
    // Stays above the rows; outside the list, so that a reload never takes its focus.
    property alias header: headerArea.data
    property alias headerHeight: headerArea.height
    property alias rightText: bar.rightText
    signal rightClicked()
    readonly property alias list: list

    // The keyboard's row; none on the empty-list row, which opens nothing.
    readonly property TickListRow keyboardRow: {
        const row = list.currentItem as TickListRow
        return row && !row.empty ? row : null
    }
    function openCurrent() {
        if (page.keyboardRow)
            page.session.open(list.currentIndex)
    }

    focus: true
    Keys.onDeletePressed: {
        if (page.session.unselects || !list.activeFocus)
            page.session.removeTicked()
        else
            page.session.swipeRemove(list.currentIndex)
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.session.title
        leftText: Strings.text("Shell_Back_Key")
        onLeftClicked: AppShell.goBack()
        onRightClicked: page.rightClicked()
    }

    Item {
        id: headerArea
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        height: 0
    }

    ListView {
        id: list
        objectName: "tickedList"
        anchors { left: parent.left; right: parent.right; top: headerArea.bottom; bottom: toolbar.top }
        clip: true
        focus: true
        activeFocusOnTab: true
        model: page.session
        Keys.onReturnPressed: page.openCurrent()
        Keys.onEnterPressed: page.openCurrent()
        Keys.onSpacePressed: page.openCurrent()
        highlightFollowsCurrentItem: true
        highlightMoveDuration: 0
        highlight: Rectangle {
            objectName: "listFocusRing"
            z: 2
            color: "transparent"
            visible: list.activeFocus && page.keyboardRow !== null // qmllint disable unqualified
            border { color: Theme.accent; width: 2 }
        }
        delegate: TickListRow {
            width: ListView.view.width
            baseHeight: page.session.rowHeight // qmllint disable unqualified
            objectName: "listRow" + index
            rowIcon: page.rowIcon // qmllint disable unqualified
            onOpened: page.session.open(index) // qmllint disable unqualified
            onTickClicked: page.session.tick(index) // qmllint disable unqualified
            onRemoveRequested: page.session.swipeRemove(index) // qmllint disable unqualified
        }
    }

    TickListToolbar {
        id: toolbar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        unselects: page.session.unselects
        onRemoveClicked: page.session.removeTicked()
        onToggleClicked: page.session.toggleAll()
    }

    Rectangle {
        objectName: "listProgressOverlay"
        anchors.fill: parent
        visible: page.session.progressText !== ""
        // The window the overlay is on show in: the step behind it waits for its frame.
        readonly property var shownIn: visible ? Window.window : null
        onShownInChanged: if (shownIn) page.session.overlayShown(shownIn)
        color: Theme.dim
        MouseArea { anchors.fill: parent }
        Text {
            anchors.centerIn: parent
            text: page.session.progressText
            color: "white"
            font.pixelSize: Theme.scaled(17)
        }
    }
}
