import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// A row of a ticked list (TickedListModel): a tick circle, an icon (the row's own, else
// the list's), a title with a second line, a short note at the end (in a narrow row, on
// the second line) and the highlight of the row last opened. Swiping it to
// the left offers Delete; a right click (or the menu key) offers the same in a menu. The
// empty-list row shows its text only and offers nothing.
SwipeDelegate {
    id: row
    required property int index
    required property string title
    required property string detail
    required property string note
    required property bool ticked
    required property bool current
    required property bool empty
    // The row's own icon (the control's own icon property has the plain name).
    required property string ownIcon
    property string rowIcon
    // The width kept for the note at the row's end.
    property int noteWidth: 110
    // Too narrow for the note at the end: the title takes the width, the note joins the
    // second line.
    readonly property bool noteBelow: row.width < 480
    readonly property int noteSpace: row.noteBelow ? 0 : row.noteWidth
    // What the margins, the tick, the icon and the note leave the title.
    readonly property real titleWidth: row.width - 26 - 22 - 26 - 2 * 10 - (row.noteBelow ? 0 : 10 + row.noteWidth)
    // A title too long for a narrow row takes two lines, and the row grows for them.
    readonly property bool titleWraps: row.noteBelow && titleMetrics.advanceWidth > row.titleWidth

    TextMetrics { id: titleMetrics; font.pixelSize: Theme.scaled(16); text: row.title }
    signal opened()
    signal tickClicked()
    signal removeRequested()

    // The list's row height; a wrapped title adds a line.
    property int baseHeight: 50
    height: row.titleWraps ? row.baseHeight + 20 : row.baseHeight
    padding: 0
    swipe.enabled: !row.empty
    onClicked: {
        if (!row.empty)
            row.opened()
    }
    Keys.onMenuPressed: contextMenu.popup()

    // Read as one sentence: the title, the short note (a task's tool), then the second line
    // (its date); the tick is its checked state.
    Accessible.role: Accessible.ListItem
    Accessible.name: row.title + (row.note !== "" ? ", " + row.note : "") + (row.detail !== "" ? ", " + row.detail : "")
    Accessible.checkable: !row.empty
    Accessible.checked: row.ticked
    Accessible.onToggleAction: row.tickClicked()
    // Press opens the row, as a click does.
    Accessible.onPressAction: if (!row.empty) row.opened()

    function askRemoval() {
        row.swipe.close()
        row.removeRequested()
    }

    background: Rectangle {
        color: row.current ? Theme.selectedRow : Theme.card
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14 }
            height: 1
            color: Theme.separator
        }
    }

    // No ids inside: the delegate builds its content late.
    contentItem: Item {
        TapHandler {
            acceptedButtons: Qt.RightButton
            enabled: !row.empty
            onTapped: contextMenu.popup()
        }
        Text {
            objectName: "emptyRowText"
            visible: row.empty
            anchors.centerIn: parent
            text: row.title
            color: Theme.secondaryText
            font.pixelSize: Theme.scaled(16)
        }
        Row {
            visible: !row.empty
            anchors { fill: parent; leftMargin: 12; rightMargin: 14 }
            spacing: 10
            Rectangle {
                objectName: "tickCircle" + row.index
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                radius: 11
                color: row.ticked ? Theme.accentFill : "transparent"
                border.color: row.ticked ? Theme.accentFill : Theme.secondaryText
                border.width: 2
                Text {
                    anchors.centerIn: parent
                    visible: row.ticked
                    text: "\u2713"
                    color: "white"
                    font.pixelSize: 14   // drawn inside the circle, as large as it
                    font.bold: true
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -10
                    onClicked: row.tickClicked()
                }
            }
            Image {
                objectName: "rowIcon"
                visible: source != ""
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                source: row.ownIcon !== "" ? row.ownIcon : row.rowIcon
                sourceSize { width: 52; height: 52 }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: row.titleWidth
                Text {
                    objectName: "rowTitle"
                    width: parent.width
                    text: row.title
                    color: Theme.text
                    font.pixelSize: Theme.scaled(16)
                    wrapMode: row.titleWraps ? Text.WrapAtWordBoundaryOrAnywhere : Text.NoWrap
                    maximumLineCount: 2
                    elide: row.titleWraps ? Text.ElideRight : Text.ElideMiddle
                }
                Text {
                    objectName: "rowDetail"
                    width: parent.width
                    visible: text !== ""
                    text: row.noteBelow && row.note !== "" ? row.note + " \u00B7 " + row.detail : row.detail
                    color: Theme.secondaryText
                    font.pixelSize: Theme.scaled(12)
                    elide: Text.ElideRight
                }
            }
            Text {
                visible: !row.noteBelow
                anchors.verticalCenter: parent.verticalCenter
                width: row.noteWidth
                horizontalAlignment: Text.AlignRight
                text: row.note
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(13)
            }
        }
    }

    swipe.right: Rectangle {
        objectName: "swipeDelete"
        width: 90
        height: parent.height
        anchors.right: parent.right
        color: Theme.destructiveFill
        Accessible.role: Accessible.Button
        Accessible.name: Strings.text("Toolbar_Button_Remove_Key")
        Accessible.onPressAction: row.askRemoval() // qmllint disable unqualified
        Text {
            anchors.centerIn: parent
            text: Strings.text("Toolbar_Button_Remove_Key")
            color: "white"
            font.pixelSize: Theme.scaled(15)
        }
        // The row takes the presses of its swipe items and tells them their clicks.
        SwipeDelegate.onClicked: row.askRemoval() // qmllint disable unqualified
    }

    Menu {
        id: contextMenu
        MenuItem {
            text: Strings.text("Toolbar_Button_Remove_Key")
            onTriggered: row.askRemoval()
        }
    }
}
