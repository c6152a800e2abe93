import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// Where the app keeps its data, and the settings a user may change: each field is
// checked and saved as soon as it is left (or Enter is pressed).
Item {
    id: page
    property bool showBack: true
    property bool advancedShown: false
    // Read when the page opens: a value refused earlier comes back with its reason.
    readonly property var entries: Settings.entries()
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
            Text { width: parent.width; text: card.label; color: Theme.secondaryText; font.pixelSize: Theme.scaled(13); wrapMode: Text.WordWrap }
        }
    }

    // One setting: its field, and while a value is refused, why, with a button that goes
    // back to the stored value. A refused value stays in the field until fixed or
    // cancelled.
    component SettingCard: Card {
        id: setting
        required property var modelData
        label: modelData.label
        TextField {
            id: field
            objectName: "setting:" + setting.modelData.key
            width: parent.width
            text: setting.modelData.value
            placeholderText: setting.modelData.builtIn
            font.family: Theme.monoFont
            font.pixelSize: Theme.scaled(14)
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            Accessible.name: setting.modelData.label
            Accessible.description: problem.text
            onEditingFinished: {
                problem.text = Settings.change(setting.modelData.key, text)
                if (problem.text === "")
                    text = Settings.value(setting.modelData.key)
            }
        }
        Text {
            id: problem
            objectName: "settingProblem:" + setting.modelData.key
            width: parent.width
            visible: text !== ""
            text: setting.modelData.problem
            color: Theme.destructive
            font.pixelSize: Theme.scaled(13)
            wrapMode: Text.WordWrap
        }
        Text {
            id: cancelRefused
            objectName: "settingCancel:" + setting.modelData.key
            visible: problem.visible
            text: Strings.text("Settings_Cancel_Refused_Key")
            color: Theme.accent
            font.pixelSize: Theme.scaled(13)
            activeFocusOnTab: visible
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.focusable: true
            Accessible.onPressAction: cancelRefused.cancel()
            Keys.onSpacePressed: cancelRefused.cancel()
            Keys.onReturnPressed: cancelRefused.cancel()
            function cancel() {
                field.text = Settings.cancel(setting.modelData.key)
                problem.text = ""
            }
            FocusRing { target: cancelRefused }
            MouseArea {
                anchors { fill: parent; margins: -6 }
                onClicked: cancelRefused.cancel()
            }
        }
    }

    Flickable {
        objectName: "settingsFlick"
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
                    font.pixelSize: Theme.scaled(14)
                    wrapMode: Text.WrapAnywhere
                }
            }

            Repeater {
                model: page.entries.filter(entry => !entry.advanced)
                delegate: SettingCard {}
            }

            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: Strings.text("Settings_Server_List_Hint_Key")
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(13)
            }

            // Addresses only an unusual setup changes, out of the way of the daily ones.
            Text {
                id: advanced
                objectName: "settingsAdvanced"
                topPadding: 14
                text: (page.advancedShown ? "\u25BE " : "\u25B8 ") + Strings.text("Settings_Advanced_Key")
                color: Theme.accent
                font.pixelSize: Theme.scaled(15)
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: Strings.text("Settings_Advanced_Key")
                Accessible.checkable: true
                Accessible.checked: page.advancedShown
                Accessible.focusable: true
                Accessible.onPressAction: advanced.toggle()
                Keys.onSpacePressed: advanced.toggle()
                Keys.onReturnPressed: advanced.toggle()
                function toggle() { page.advancedShown = !page.advancedShown }
                FocusRing { target: advanced }
                MouseArea {
                    anchors { fill: parent; margins: -8 }
                    onClicked: advanced.toggle()
                }
            }
            Repeater {
                model: page.advancedShown ? page.entries.filter(entry => entry.advanced) : []
                delegate: SettingCard {}
            }
        }
    }
}
