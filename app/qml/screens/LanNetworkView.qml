import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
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
        // A swipe to the left shows Delete (touch); the Remove button does the same with
        // a mouse.
        delegate: SwipeDelegate {
            id: network
            required property int index
            required property string name
            required property string detail
            required property bool selected
            objectName: "lanNetworkRow" + index
            width: ListView.view.width
            // Room for a second line under the name: what tells networks apart.
            height: 64
            padding: 0
            Accessible.name: network.name
            Accessible.selected: network.selected
            onClicked: page.session.choose(network.index) // qmllint disable unqualified
            background: Rectangle {
                color: network.selected ? Theme.selectedRow : Theme.card
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14 }
                    height: 1
                    color: Theme.separator
                }
            }
            contentItem: RowLayout {
                spacing: 12
                Image {
                    Layout.leftMargin: 14
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 30
                    source: "qrc:/images/f_lan_scan.svg"
                    sourceSize { width: 60; height: 60 }
                }
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "lanNetworkName" + network.index
                        width: parent.width
                        text: network.name
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.pixelSize: 16
                        elide: Text.ElideMiddle
                    }
                    Text {
                        objectName: "lanNetworkDetail" + network.index
                        width: parent.width
                        visible: text.length > 0
                        text: network.detail
                        textFormat: Text.PlainText
                        color: Theme.secondaryText
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                Button {
                    objectName: "lanNetworkRemove" + network.index
                    Layout.rightMargin: 10
                    text: Strings.text("Toolbar_Button_Remove_Key")
                    onClicked: page.session.remove(network.index) // qmllint disable unqualified
                }
            }
            swipe.right: Rectangle {
                objectName: "lanNetworkSwipeRemove" + network.index // qmllint disable unqualified
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                width: 96
                color: swipeArea.pressed ? "#B91C1C" : "#DC2626"
                Accessible.role: Accessible.Button
                Accessible.name: Strings.text("Toolbar_Button_Remove_Key")
                Text {
                    anchors.centerIn: parent
                    text: Strings.text("Toolbar_Button_Remove_Key")
                    color: "white"
                    font.pixelSize: 16
                }
                MouseArea {
                    id: swipeArea
                    anchors.fill: parent
                    onClicked: {
                        network.swipe.close() // qmllint disable unqualified
                        page.session.remove(network.index) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
