import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// A row of a ticked list (TickedListModel): a tick circle, an icon, a title with a second
// line, a short note at the end and the highlight of the row last opened. Swiping it to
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
    property string rowIcon
    // The width kept for the note at the row's end.
    property int noteWidth: 110
    signal opened()
    signal tickClicked()
    signal removeRequested()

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

    function askRemoval() {
        row.swipe.close()
        row.removeRequested()
    }

    background: Rectangle {
        color: row.current ? "#DDE7F7" : Theme.card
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
            font.pixelSize: 16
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
                color: row.ticked ? Theme.accent : "transparent"
                border.color: row.ticked ? Theme.accent : Theme.secondaryText
                border.width: 2
                Text {
                    anchors.centerIn: parent
                    visible: row.ticked
                    text: "\u2713"
                    color: "white"
                    font.pixelSize: 14
                    font.bold: true
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -10
                    onClicked: row.tickClicked()
                }
            }
            Image {
                visible: row.rowIcon !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                source: row.rowIcon
                sourceSize { width: 52; height: 52 }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                // What the tick, the icon and the note leave.
                width: parent.width - 22 - 26 - 3 * parent.spacing - row.noteWidth
                Text {
                    width: parent.width
                    text: row.title
                    color: Theme.text
                    font.pixelSize: 16
                    elide: Text.ElideMiddle
                }
                Text {
                    width: parent.width
                    visible: text !== ""
                    text: row.detail
                    color: Theme.secondaryText
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: row.noteWidth
                horizontalAlignment: Text.AlignRight
                text: row.note
                color: Theme.secondaryText
                font.pixelSize: 13
            }
        }
    }

    swipe.right: Rectangle {
        objectName: "swipeDelete"
        width: 90
        height: parent.height
        anchors.right: parent.right
        color: "#D92D20"
        Accessible.role: Accessible.Button
        Accessible.name: Strings.text("Toolbar_Button_Remove_Key")
        Accessible.onPressAction: row.askRemoval() // qmllint disable unqualified
        Text {
            anchors.centerIn: parent
            text: Strings.text("Toolbar_Button_Remove_Key")
            color: "white"
            font.pixelSize: 15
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
