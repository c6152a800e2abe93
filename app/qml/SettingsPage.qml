import QtQuick
import Ostrel

// Where the app keeps its data, and how the server list follows the user.
Item {
    id: page
    property bool showBack: true
    signal backRequested()

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: strings.text("Shell_Settings_Key")
        leftText: page.showBack ? "\u2039 " + strings.text("Shell_Back_Key") : ""
        onLeftClicked: page.backRequested()
    }

    Column {
        anchors { top: bar.bottom; topMargin: 24; left: parent.left; right: parent.right; margins: 20 }
        spacing: 10

        component InfoCard: Rectangle {
            property string label
            property string value
            width: parent.width
            height: cardColumn.implicitHeight + 24
            radius: 10
            color: Theme.card
            border.color: Theme.separator
            Column {
                id: cardColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                spacing: 4
                Text { text: label; color: Theme.secondaryText; font.pixelSize: 13 }
                Text {
                    width: parent.width
                    text: value
                    color: Theme.text
                    font.family: Theme.monoFont
                    font.pixelSize: 14
                    wrapMode: Text.WrapAnywhere
                }
            }
        }

        InfoCard { label: strings.text("Settings_Data_Folder_Key"); value: shell.dataFolder }
        InfoCard { label: strings.text("Settings_Server_List_File_Key"); value: shell.serverListFile }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: strings.text("Settings_Server_List_Hint_Key")
            color: Theme.secondaryText
            font.pixelSize: 13
        }
    }
}
