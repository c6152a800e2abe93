import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The networks scanned before: the current one first; a row opens its scan, its Remove
// button asks before the network's results go.
Item {
    id: page
    objectName: "lanNetworkPage"
    property LanNetworkListModel session

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.session.title
        leftText: Strings.text("Shell_Back_Key")
        onLeftClicked: AppShell.goBack()
    }

    ListView {
        objectName: "lanNetworks"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        model: page.session
        delegate: Rectangle {
            id: network
            required property int index
            required property string name
            required property bool selected
            objectName: "lanNetworkRow" + index
            width: ListView.view.width
            height: 50
            color: network.selected ? "#DDE7F7" : Theme.card
            Image {
                id: icon
                anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                width: 30
                height: 30
                source: "qrc:/images/f_lan_scan.svg"
                sourceSize { width: 60; height: 60 }
            }
            Text {
                anchors { left: icon.right; leftMargin: 12; right: removeButton.left; rightMargin: 8
                          verticalCenter: parent.verticalCenter }
                text: network.name
                color: Theme.text
                font.pixelSize: 17
                elide: Text.ElideMiddle
            }
            MouseArea {
                anchors.fill: parent
                onClicked: page.session.choose(network.index) // qmllint disable unqualified
            }
            Button {
                id: removeButton
                objectName: "lanNetworkRemove" + network.index
                anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                text: Strings.text("Toolbar_Button_Remove_Key")
                onClicked: page.session.remove(network.index) // qmllint disable unqualified
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14 }
                height: 1
                color: Theme.separator
            }
        }
    }
}
