import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The whois page: the tool page with the server field and its drop-down of servers.
ToolSessionPage {
    id: whoisPage
    // This page's session, with its own inputs.
    readonly property WhoisSession whois: session as WhoisSession
    firstExtraInput: serverField
    onHostEditingStarted: whoisPage.whois.editingStarted()

    Item {
        width: parent.width
        height: 44

        TextField {
            id: serverField
            objectName: "whoisServerField"
            anchors { left: parent.left; right: selectButton.left; rightMargin: 8 }
            height: 44
            placeholderText: whoisPage.whois.serverPlaceholder
            text: whoisPage.whois.serverText
            font.pixelSize: Theme.scaled(17)
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferLowercase
            onTextEdited: whoisPage.whois.serverText = text
            onAccepted: whoisPage.startFromKeyboard()
            KeyNavigation.tab: selectButton
            onActiveFocusChanged: if (activeFocus) whoisPage.whois.editingStarted()
            Accessible.name: placeholderText
        }
        Rectangle {
            id: selectButton
            objectName: "whoisServerSelectButton"
            anchors.right: parent.right
            width: 44; height: 44
            radius: 8
            color: selectArea.pressed ? Theme.pressed : Theme.card
            border.color: Theme.separator
            activeFocusOnTab: true
            KeyNavigation.tab: whoisPage.afterExtraInputs
            Keys.onSpacePressed: whoisPage.whois.toggleServerList()
            Keys.onReturnPressed: whoisPage.whois.toggleServerList()
            Accessible.role: Accessible.ButtonDropDown
            Accessible.name: whoisPage.whois.serverPlaceholder
            Accessible.focusable: true
            Accessible.onPressAction: whoisPage.whois.toggleServerList()
            FocusRing { target: selectButton }
            Text {
                anchors.centerIn: parent
                text: whoisPage.whois.serverListShown ? "\u25B4" : "\u25BE"
                color: Theme.text
                font.pixelSize: Theme.scaled(18)
            }
            MouseArea { id: selectArea; anchors.fill: parent; onClicked: whoisPage.whois.toggleServerList() }
        }

        // The drop-down: as wide as the field, 200 points tall, a 40-point row per server.
        Rectangle {
            objectName: "whoisServerList"
            visible: whoisPage.whois.serverListShown
            anchors { left: serverField.left; top: serverField.bottom }
            width: serverField.width
            height: 200
            color: "#CC1E293B"
            radius: 6
            clip: true
            // Qt 6.4's linter cannot see this file's ids from inside a delegate; such lines turn its
            // unqualified check off.
            ListView {
                anchors.fill: parent
                model: whoisPage.whois.serverList
                boundsBehavior: Flickable.StopAtBounds
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string modelData
                    objectName: "whoisServerRow" + row.index
                    width: ListView.view.width
                    height: 40
                    color: rowArea.pressed ? "#33FFFFFF" : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: row.modelData
                        color: "white"
                        font.pixelSize: Theme.scaled(16)
                    }
                    MouseArea { id: rowArea; anchors.fill: parent; onClicked: whoisPage.whois.chooseServer(row.index) } // qmllint disable unqualified
                }
            }
        }
    }

    Button {
        objectName: "askOverRdapButton"
        visible: whoisPage.whois.offersRdap
        text: Strings.text("WhoisView_Ask_Over_RDAP_Key")
        font.pixelSize: Theme.scaled(15)
        Accessible.name: text
        onClicked: whoisPage.whois.askOverRdap()
    }

    Connections {
        target: whoisPage.whois
        function onEditingEndRequested() {
            serverField.focus = false
            whoisPage.endEditing()
        }
    }
}
