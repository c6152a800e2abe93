import QtQuick
import QtQuick.Controls.Basic
import ".."
import Ostrel

// The networks scanned before: the current one first; a row opens its scan, its Remove
// button asks before the network's results go.
Item {
    id: page
    objectName: "lanNetworkPage"
    property QtObject session

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.session.title
        leftText: strings.text("Shell_Back_Key")
        onLeftClicked: shell.goBack()
    }

    ListView {
        objectName: "lanNetworks"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        model: page.session
        delegate: Rectangle {
            objectName: "lanNetworkRow" + index
            width: ListView.view.width
            height: 50
            color: model.selected ? "#DDE7F7" : Theme.card
            Image {
                id: icon
                anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                width: 30
                height: 30
                source: "qrc:/images/f_lan_scan.svg"
                sourceSize: Qt.size(60, 60)
            }
            Text {
                anchors { left: icon.right; leftMargin: 12; right: removeButton.left; rightMargin: 8
                          verticalCenter: parent.verticalCenter }
                text: model.name
                color: Theme.text
                font.pixelSize: 17
                elide: Text.ElideMiddle
            }
            MouseArea {
                anchors.fill: parent
                onClicked: page.session.choose(index)
            }
            Button {
                id: removeButton
                objectName: "lanNetworkRemove" + index
                anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                text: strings.text("Toolbar_Button_Remove_Key")
                onClicked: page.session.remove(index)
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14 }
                height: 1
                color: Theme.separator
            }
        }
    }
}
