import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The LAN scan page: the network's header, its devices, a refresh button, and an
// overlay with the scan's progress over the page alone. The header opens the network's
// detail, a device row the device's.
Item {
    id: page
    objectName: "lanScanPage"
    property LanScanModel session
    // Where Tab goes after the page's own controls (the tablet's toolbar).
    property Item nextTabItem: null

    // What a screen reader says for a row: its non-empty parts as one sentence.
    function sentence(parts: list<string>): string {
        return parts.filter(part => part !== "").join(", ")
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.session.title
        // Phone: back. Tablet, where the scan has the detail area: Close.
        leftText: Strings.text(AppShell.tablet ? "NavBar_Close_Key" : "Shell_Back_Key")
        rightText: page.session.progressShown ? "" : "\u21bb"
        rightName: Strings.text("LanScanView_Refresh_Key")
        onLeftClicked: AppShell.tablet ? page.session.close() : AppShell.goBack()
        rightTabTarget: page.nextTabItem
        onRightClicked: page.session.refresh()
    }

    Rectangle {
        id: header
        objectName: "lanHeader"
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        height: Theme.grown(76, 32)   // as its two lines grow
        color: headerArea.pressed ? Theme.selectedRow : Theme.card
        Accessible.role: Accessible.Button
        Accessible.name: page.sentence([page.session.networkName, page.session.networkKind,
                                        page.session.resultCount, page.session.age])
        Accessible.onPressAction: page.session.openNetwork()
        MouseArea { id: headerArea; anchors.fill: parent; onClicked: page.session.openNetwork() }
        Column {
            anchors { left: parent.left; right: ageLabel.left; leftMargin: 16; rightMargin: 8
                      verticalCenter: parent.verticalCenter }
            spacing: 4
            Text {
                objectName: "lanNetworkName"
                width: parent.width
                text: page.session.networkName
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: Theme.scaled(18)
                font.bold: true
                elide: Text.ElideMiddle
            }
            Row {
                spacing: 12
                Text {
                    objectName: "lanNetworkKind"
                    text: page.session.networkKind
                    color: Theme.secondaryText
                    font.pixelSize: Theme.scaled(14)
                }
                Text {
                    objectName: "lanResultCount"
                    text: page.session.resultCount
                    color: Theme.secondaryText
                    font.pixelSize: Theme.scaled(14)
                }
            }
        }
        Text {
            id: ageLabel
            objectName: "lanAge"
            anchors { right: lanHelp.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: page.session.age
            color: Theme.secondaryText
            font.pixelSize: Theme.scaled(13)
        }
        HelpButton {
            id: lanHelp
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            tool: "lan"
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Theme.separator
        }
    }

    ListView {
        id: devices
        objectName: "lanDevices"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        clip: true
        model: page.session
        Accessible.role: Accessible.List
        Accessible.name: page.session.networkName
        delegate: Rectangle {
            id: device
            required property int index
            required property string address
            required property string hardwareAddress
            required property string name
            required property string vendor
            required property bool active
            required property string icon
            required property bool highlighted
            objectName: "lanDevice_" + address
            width: ListView.view.width
            height: Theme.rowHeight
            color: device.highlighted ? Theme.selectedRow : Theme.card
            readonly property color labelColor: device.active ? Theme.text : Theme.secondaryText
            // Read as one sentence: address, name, maker, and whether it answers.
            Accessible.role: Accessible.ListItem
            Accessible.name: page.sentence([device.address, device.name, device.vendor, // qmllint disable unqualified
                                            Strings.text(device.active ? "LanScan_Detail_View_Option_Node_UP_Key"
                                                                       : "LanScan_Detail_View_Option_Node_Down_Key")])
            Accessible.onPressAction: page.session.openDevice(device.index) // qmllint disable unqualified
            Text {
                id: iconGlyph
                anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                width: Theme.scaled(28)
                horizontalAlignment: Text.AlignHCenter
                text: device.icon === "local" ? "\u2302" : device.icon === "router" ? "\u2637" : "\u25a3"
                color: Theme.accent
                font.pixelSize: Theme.scaled(22)
            }
            Text {
                id: addressLabel
                anchors { left: iconGlyph.right; leftMargin: 10; top: parent.top; topMargin: 8 }
                text: device.address
                color: device.labelColor
                font.pixelSize: Theme.scaled(16)
                font.bold: true
            }
            // Shrinks rather than running into the address in a narrow column.
            Text {
                anchors { left: addressLabel.right; leftMargin: 8; right: parent.right; rightMargin: 14
                          top: parent.top; topMargin: 8 }
                horizontalAlignment: Text.AlignRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Theme.scaled(9)
                text: device.hardwareAddress
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(13)
                font.family: Theme.monoFont
            }
            Text {
                id: nameLabel
                anchors { left: iconGlyph.right; leftMargin: 10; top: parent.top; topMargin: Theme.grown(30, 16) }
                text: device.name
                textFormat: Text.PlainText
                color: device.labelColor
                font.pixelSize: Theme.scaled(14)
            }
            // Lower when the row has a name, else in the row's middle.
            Text {
                anchors { right: parent.right; rightMargin: 14 }
                y: (nameLabel.text.length > 0 ? nameLabel.y + Theme.grown(6, 7) : parent.height / 2) - height / 2
                width: parent.width / 2
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                text: device.vendor
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(13)
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14 }
                height: 1
                color: Theme.separator
            }
            MouseArea {
                anchors.fill: parent
                onClicked: page.session.openDevice(device.index) // qmllint disable unqualified
            }
        }
    }

    // A scroll to a row glides from where the list stands to where the row is at the top
    // (or the list at its end).
    NumberAnimation {
        id: scrollToRow
        objectName: "lanScrollAnimation"
        target: devices
        property: "contentY"
        duration: 300
        easing.type: Easing.InOutQuad
    }
    Connections {
        target: page.session
        function onScrollRequested(row) {
            scrollToRow.stop()
            const from = devices.contentY
            devices.positionViewAtIndex(row, ListView.Beginning)
            const to = devices.contentY
            if (to === from)
                return
            devices.contentY = from
            scrollToRow.from = from
            scrollToRow.to = to
            scrollToRow.start()
        }
    }

    // Covers the page under its bar while a scan runs: the header and the rows take no
    // input, but Back and the rest of the app do, and the scan goes on when the page goes.
    Rectangle {
        objectName: "lanProgressOverlay"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        visible: page.session.progressShown
        color: Theme.veil
        MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons }
        Rectangle {
            anchors.centerIn: parent
            width: box.implicitWidth + 40
            height: box.implicitHeight + 40
            color: Theme.progressPanel
            radius: 10
            Column {
                id: box
                anchors.centerIn: parent
                Accessible.role: Accessible.AlertMessage
                Accessible.name: page.session.progressText
                spacing: 10
                Text {
                    text: page.session.progressText
                    color: "white"
                    font.pixelSize: Theme.scaled(16)
                }
                ProgressBar {
                    objectName: "lanProgressBar"
                    width: 180
                    from: 0
                    to: 1
                    value: page.session.progress
                }
            }
        }
    }
}
