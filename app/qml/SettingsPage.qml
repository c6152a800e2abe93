import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// Where the app keeps its data, and the settings a user may change: each field is
// checked and saved as soon as it is left (or Enter is pressed).
Item {
    id: page
    property bool showBack: true
    signal backRequested()

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: Strings.text("Shell_Settings_Key")
        leftText: page.showBack ? "\u2039 " + Strings.text("Shell_Back_Key") : ""
        onLeftClicked: page.backRequested()
    }

    component Card: Rectangle {
        id: card
        default property alias content: cardColumn.data
        property string label
        width: parent.width
        height: cardColumn.implicitHeight + 24
        radius: 10
        color: Theme.card
        border.color: Theme.separator
        Column {
            id: cardColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 6
            Text { width: parent.width; text: card.label; color: Theme.secondaryText; font.pixelSize: 13; wrapMode: Text.WordWrap }
        }
    }

    Flickable {
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: cards.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: cards
            anchors { top: parent.top; topMargin: 24; left: parent.left; right: parent.right; margins: 20 }
            spacing: 10

            Card {
                label: Strings.text("Settings_Data_Folder_Key")
                Text {
                    width: parent.width
                    text: AppShell.dataFolder
                    color: Theme.text
                    font.family: Theme.monoFont
                    font.pixelSize: 14
                    wrapMode: Text.WrapAnywhere
                }
            }

            Repeater {
                model: Settings.entries()
                delegate: Card {
                    id: card
                    required property var modelData
                    label: modelData.label
                    TextField {
                        id: field
                        objectName: "setting:" + card.modelData.key
                        width: parent.width
                        text: card.modelData.value
                        placeholderText: card.modelData.builtIn
                        font.family: Theme.monoFont
                        font.pixelSize: 14
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        onEditingFinished: {
                            problem.text = Settings.change(card.modelData.key, text)
                            if (problem.text === "")
                                text = Settings.value(card.modelData.key)
                        }
                    }
                    Text {
                        id: problem
                        objectName: "settingProblem:" + card.modelData.key
                        width: parent.width
                        visible: text !== ""
                        color: "#B91C1C"
                        font.pixelSize: 13
                        wrapMode: Text.WordWrap
                    }
                }
            }

            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: Strings.text("Settings_Server_List_Hint_Key")
                color: Theme.secondaryText
                font.pixelSize: 13
            }
        }
    }
}
