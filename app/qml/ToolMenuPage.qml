import QtQuick
import Ostrel

// The home screen: one row per tool, the row last chosen highlighted, rows whose screen
// is not available dimmed.
Item {
    id: page
    property bool phone: true
    // A page of the shell's own (settings, about) is on show beside the menu: no row is
    // the one on show then.
    property bool pageShown: false
    readonly property alias list: list
    signal aboutRequested()
    signal settingsRequested()

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "Ostrel Pro"
        leftIcon: page.phone ? "qrc:/images/tb_recommend.svg" : ""
        leftName: Strings.text("Shell_Recommend_Key")
        rightIcon: page.phone ? "qrc:/images/tb_about.svg" : ""
        rightName: Strings.text("Shell_About_Key")
        onLeftClicked: MenuModel.recommend()
        onRightClicked: page.aboutRequested()
    }

    // Qt 6.4's linter cannot see this file's ids from inside a delegate; such lines turn its
    // unqualified check off.
    ListView {
        id: list
        objectName: "toolMenuList"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        model: MenuModel
        boundsBehavior: Flickable.StopAtBounds
        // The keyboard moves through the rows with the arrows and opens one with Enter or Space.
        activeFocusOnTab: true
        Accessible.role: Accessible.List
        Accessible.name: "Ostrel Pro"
        currentIndex: -1
        onActiveFocusChanged: if (activeFocus && currentIndex < 0) currentIndex = 0
        Keys.onReturnPressed: MenuModel.choose(currentIndex)
        Keys.onEnterPressed: MenuModel.choose(currentIndex)
        Keys.onSpacePressed: MenuModel.choose(currentIndex)
        highlightFollowsCurrentItem: true
        highlight: Rectangle {
            z: 2
            color: "transparent"
            visible: list.activeFocus // qmllint disable unqualified
            border { color: Theme.accent; width: 2 }
        }
        // The phone reaches its settings from the end of the menu.
        footer: Item {
            width: ListView.view.width
            height: page.phone ? Theme.rowHeight + 24 : 0 // qmllint disable unqualified
            visible: page.phone // qmllint disable unqualified
            Rectangle {
                id: settingsRow
                objectName: "menuSettingsRow"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: Theme.rowHeight
                activeFocusOnTab: visible
                Keys.onReturnPressed: page.settingsRequested() // qmllint disable unqualified
                Keys.onEnterPressed: page.settingsRequested() // qmllint disable unqualified
                Keys.onSpacePressed: page.settingsRequested() // qmllint disable unqualified
                Accessible.role: Accessible.Button
                Accessible.name: Strings.text("Shell_Settings_Key")
                Accessible.focusable: true
                Accessible.onPressAction: page.settingsRequested() // qmllint disable unqualified
                FocusRing { target: settingsRow }
                color: settingsArea.pressed ? Theme.pressed : Theme.card
                Text {
                    anchors { left: parent.left; leftMargin: 70; verticalCenter: parent.verticalCenter }
                    text: Strings.text("Shell_Settings_Key")
                    color: Theme.text
                    font.pixelSize: Theme.scaled(17)
                }
                Text {
                    anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                    text: "\u203A"
                    color: Theme.secondaryText
                    font.pixelSize: Theme.scaled(26)
                }
                MouseArea { id: settingsArea; anchors.fill: parent; onClicked: page.settingsRequested() } // qmllint disable unqualified
            }
        }
        delegate: Item {
            id: row
            objectName: "toolMenuRow" + index
            required property int index
            required property string title
            required property string icon
            required property bool current
            required property bool available
            width: ListView.view.width
            height: Theme.rowHeight
            Accessible.role: Accessible.ListItem
            Accessible.name: row.title
            Accessible.selectable: true
            Accessible.selected: row.current
            Accessible.onPressAction: MenuModel.choose(row.index)

            readonly property bool marked: row.current && !page.pageShown // qmllint disable unqualified

            // The highlight of the row last chosen.
            Rectangle {
                objectName: "toolMenuRowMark"
                anchors.fill: parent
                visible: row.marked
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Theme.markedRowTop }
                    GradientStop { position: 1.0; color: Theme.markedRowBottom }
                }
                Rectangle { width: 4; height: parent.height; color: Theme.accent }
            }
            Rectangle { anchors.fill: parent; visible: !row.marked; color: Theme.card }

            Row {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 14
                opacity: row.available ? 1.0 : 0.4
                Image {
                    width: 40; height: 40
                    source: row.icon
                    sourceSize { width: 80; height: 80 }
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "toolMenuRowTitle"
                    width: row.width - 120
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.title
                    color: Theme.text
                    font.pixelSize: Theme.scaled(17)
                    elide: Text.ElideMiddle
                }
            }

            Text {
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: "\u203A"
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(26)
                opacity: row.available ? 1.0 : 0.3
            }

            Rectangle {
                anchors { left: parent.left; leftMargin: 70; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Theme.separator
            }

            MouseArea {
                anchors.fill: parent
                onClicked: MenuModel.choose(row.index)
            }
        }
    }
}
