import QtQuick
import QtQuick.Controls.Basic
import ".."
import Ostrel

// The whois page: the tool page with the server field and its drop-down of servers.
ToolSessionPage {
    id: whoisPage
    firstExtraInput: serverField
    onHostEditingStarted: session.editingStarted()

    Item {
        width: parent.width
        height: 44

        TextField {
            id: serverField
            objectName: "whoisServerField"
            anchors { left: parent.left; right: selectButton.left; rightMargin: 8 }
            height: 44
            placeholderText: whoisPage.session.serverPlaceholder
            text: whoisPage.session.serverText
            font.pixelSize: 17
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferLowercase
            onTextEdited: whoisPage.session.serverText = text
            onAccepted: whoisPage.startFromKeyboard()
            KeyNavigation.tab: selectButton
            onActiveFocusChanged: if (activeFocus) whoisPage.session.editingStarted()
        }
        Rectangle {
            id: selectButton
            objectName: "whoisServerSelectButton"
            anchors.right: parent.right
            width: 44; height: 44
            radius: 8
            color: selectArea.pressed ? "#E2E2E6" : Theme.card
            border.color: Theme.separator
            activeFocusOnTab: true
            KeyNavigation.tab: whoisPage.afterExtraInputs
            Keys.onSpacePressed: whoisPage.session.toggleServerList()
            Keys.onReturnPressed: whoisPage.session.toggleServerList()
            FocusRing { target: selectButton }
            Text {
                anchors.centerIn: parent
                text: whoisPage.session.serverListShown ? "\u25B4" : "\u25BE"
                color: Theme.text
                font.pixelSize: 18
            }
            MouseArea { id: selectArea; anchors.fill: parent; onClicked: whoisPage.session.toggleServerList() }
        }

        // The drop-down: as wide as the field, 200 points tall, a 40-point row per server.
        Rectangle {
            objectName: "whoisServerList"
            visible: whoisPage.session.serverListShown
            anchors { left: serverField.left; top: serverField.bottom }
            width: serverField.width
            height: 200
            color: "#CC1E293B"
            radius: 6
            clip: true
            ListView {
                anchors.fill: parent
                model: whoisPage.session.serverList
                boundsBehavior: Flickable.StopAtBounds
                delegate: Rectangle {
                    required property int index
                    required property string modelData
                    objectName: "whoisServerRow" + index
                    width: ListView.view.width
                    height: 40
                    color: rowArea.pressed ? "#33FFFFFF" : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: modelData
                        color: "white"
                        font.pixelSize: 16
                    }
                    MouseArea { id: rowArea; anchors.fill: parent; onClicked: whoisPage.session.chooseServer(index) }
                }
            }
        }
    }

    Connections {
        target: whoisPage.session
        function onEditingEndRequested() {
            serverField.focus = false
            whoisPage.endEditing()
        }
    }
}
