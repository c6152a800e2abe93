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
            // Room for the lines under the name (what tells networks apart), however many.
            height: Math.max(64, rowContent.blockHeight + 16)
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
            contentItem: Item { // qmllint disable deferred-property-id
                id: rowContent
                // The parts of the lines under the name, each kept whole on a line: the
                // lines break between parts, inside one (a date) only when it is wider
                // than a line.
                readonly property var parts: network.detail.split(" \u00b7 ").map(part => part.replace(/ /g, "\u00a0"))
                // A row too narrow for the widest part beside the button (the tablet's menu
                // column) stands the button beside the name and gives the lines under
                // them the whole width, the button's too.
                readonly property bool narrow: removeButton.x - 12 - textX < widestPart.implicitWidth
                readonly property real textX: icon.x + icon.width + 12
                readonly property real topLine: narrow ? Math.max(nameText.height, removeButton.height)
                                                       : nameText.height
                readonly property real blockHeight: topLine + (detailText.visible ? 2 + detailText.height : 0)
                readonly property real blockTop: (height - blockHeight) / 2
                Image {
                    id: icon
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    source: "qrc:/images/f_lan_scan.svg"
                    sourceSize { width: 60; height: 60 }
                }
                Text {
                    id: nameText
                    objectName: "lanNetworkName" + network.index
                    x: rowContent.textX
                    y: rowContent.blockTop + (rowContent.topLine - height) / 2
                    width: removeButton.x - 12 - x
                    text: network.name
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: Theme.scaled(16)
                    elide: Text.ElideMiddle
                }
                Text {
                    id: detailText
                    objectName: "lanNetworkDetail" + network.index
                    x: rowContent.textX
                    y: rowContent.blockTop + rowContent.topLine + 2
                    width: (rowContent.narrow ? rowContent.width - 10 : removeButton.x - 12) - x
                    visible: text.length > 0
                    text: rowContent.parts.join(" \u00b7 ")
                    textFormat: Text.PlainText
                    color: Theme.secondaryText
                    font.pixelSize: Theme.scaled(12)
                    wrapMode: Text.Wrap
                }
                Text {
                    id: widestPart
                    visible: false
                    text: rowContent.parts.join(" \u00b7\n")
                    textFormat: Text.PlainText
                    font: detailText.font
                }
                Button {
                    id: removeButton
                    objectName: "lanNetworkRemove" + network.index
                    x: rowContent.width - 10 - width
                    y: rowContent.narrow ? rowContent.blockTop + (rowContent.topLine - height) / 2
                                         : (rowContent.height - height) / 2
                    text: Strings.text("Toolbar_Button_Remove_Key")
                    onClicked: page.session.remove(network.index) // qmllint disable unqualified
                }
            }
            swipe.right: Rectangle {
                objectName: "lanNetworkSwipeRemove" + network.index // qmllint disable unqualified
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                width: 96
                color: swipeArea.pressed ? Qt.darker(Theme.destructiveFill, 1.15) : Theme.destructiveFill
                Accessible.role: Accessible.Button
                Accessible.name: Strings.text("Toolbar_Button_Remove_Key")
                Text {
                    anchors.centerIn: parent
                    text: Strings.text("Toolbar_Button_Remove_Key")
                    color: "white"
                    font.pixelSize: Theme.scaled(16)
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
