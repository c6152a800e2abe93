import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The detail of a network or a device: name and note fields, the labelled rows, and for
// a device the Wake on LAN and Remove rows. Holding a row (or a right click) offers Copy;
// Ctrl+C copies the row last clicked. The share button hands the data as a text file to
// the share panel.
Item {
    id: page
    objectName: "lanDetailPage"
    property LanScanDetailModel session
    // Where Tab goes after the rows (the tablet's menu).
    property Item nextTabItem: null

    function endEditing() {
        nameField.focus = false
        noteField.focus = false
        page.forceActiveFocus()
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.session.title
        // Back to the scan, in both layouts: on the tablet the detail lies over the scan
        // in the detail area, and its close (which saves and tells the scan) leads there.
        leftText: Strings.text("Shell_Back_Key")
        leftName: Strings.text("Shell_Back_To_Key").arg(Strings.text("LanScanView_Title_Key"))
        onLeftClicked: AppShell.tablet ? page.session.close() : AppShell.goBack()
    }

    Rectangle {
        id: header
        objectName: "lanDetailHeader"
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        height: fields.height + 24
        color: Theme.card
        Column {
            id: fields
            anchors { left: parent.left; right: shareButton.left; top: parent.top; margins: 12 }
            spacing: 8
            ClearableField {
                id: nameField
                objectName: "lanDetailName"
                width: parent.width
                text: page.session.name
                placeholderText: page.session.namePlaceholder
                onTextEdited: page.session.name = text
                onCleared: page.session.name = ""
                onEditingFinished: page.session.saveFields()
                KeyNavigation.tab: noteField
                Accessible.name: Strings.text("LanScan_Detail_View_Option_Name_Key")
            }
            ClearableField {
                id: noteField
                objectName: "lanDetailNote"
                width: parent.width
                text: page.session.note
                placeholderText: page.session.notePlaceholder
                onTextEdited: page.session.note = text
                onCleared: page.session.note = ""
                onEditingFinished: page.session.saveFields()
                KeyNavigation.tab: rows
                Accessible.name: Strings.text("LanScan_Detail_View_Option_Note_Key")
            }
        }
        Image {
            id: shareButton
            objectName: "lanDetailShare"
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            width: 28; height: 28
            source: shareArea.pressed ? "qrc:/images/icon7_blue_share_c.svg" : "qrc:/images/icon7_gray_share.svg"
            sourceSize { width: 56; height: 56 }
            Accessible.role: Accessible.Button
            Accessible.name: Strings.text("Transcript_Export_Key")
            Accessible.onPressAction: page.session.share()
            MouseArea { id: shareArea; anchors { fill: parent; margins: -8 } onClicked: page.session.share() }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Theme.separator
        }
    }

    ListView {
        id: rows
        objectName: "lanDetailRows"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; topMargin: 16 }
        clip: true
        model: page.session
        currentIndex: -1
        activeFocusOnTab: true
        Accessible.role: Accessible.List
        Accessible.name: page.session.title
        KeyNavigation.tab: page.nextTabItem ? page.nextTabItem : nameField
        onMovementStarted: page.endEditing()
        Keys.onPressed: event => {
            if (event.matches(StandardKey.Copy) && rows.currentIndex >= 0) {
                page.session.copyRow(rows.currentIndex)
                event.accepted = true
            }
        }

        delegate: Rectangle {
            id: row
            required property int index
            required property string label
            required property string value
            required property bool emphasised
            required property bool action
            required property bool separator
            required property int rowHeight
            objectName: "lanDetailRow" + index
            width: ListView.view.width
            height: Theme.grown(rowHeight, 16)   // as its line grows
            color: area.pressed || (ListView.isCurrentItem && !row.action) ? Theme.selectedRow : Theme.card
            // A value reads with its label; an action row is a button.
            Accessible.role: row.action ? Accessible.Button : Accessible.ListItem
            Accessible.name: row.action || row.value === "" ? row.label : row.label + ", " + row.value
            Accessible.onPressAction: if (row.action) page.session.choose(row.index) // qmllint disable unqualified

            Text {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                visible: !row.action
                text: row.label
                color: row.emphasised ? Theme.emphasis : Theme.text
                font.pixelSize: Theme.scaled(15)
            }
            Text {
                objectName: "lanDetailValue" + row.index
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                width: parent.width * 0.6
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideMiddle
                visible: !row.action
                text: row.value
                textFormat: Text.PlainText
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(15)
            }
            Text {
                anchors.centerIn: parent
                visible: row.action
                text: row.label
                color: Theme.accent
                font.pixelSize: Theme.scaled(16)
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                height: 1
                visible: row.separator
                color: Theme.separator
            }
            MouseArea {
                id: area
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => {
                    page.endEditing() // qmllint disable unqualified
                    rows.forceActiveFocus() // qmllint disable unqualified
                    if (row.action) {
                        page.session.choose(row.index) // qmllint disable unqualified
                    } else {
                        rows.currentIndex = row.index // qmllint disable unqualified
                        if (mouse.button === Qt.RightButton)
                            copyMenu.openFor(row.index) // qmllint disable unqualified
                    }
                }
                onPressAndHold: {
                    if (!row.action)
                        copyMenu.openFor(row.index) // qmllint disable unqualified
                }
            }
        }
    }

    Menu {
        id: copyMenu
        objectName: "lanDetailCopyMenu"
        property int row: -1
        function openFor(index) {
            copyMenu.row = index
            copyMenu.popup()
        }
        MenuItem {
            objectName: "lanDetailCopy"
            text: Strings.text("Transcript_Copy_Key")
            onTriggered: page.session.copyRow(copyMenu.row)
        }
    }

    // Modal while the wake-on-LAN packet goes out.
    Popup {
        objectName: "lanDetailOverlay"
        parent: page
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: page.session.progressShown
        padding: 20
        background: Rectangle { color: Theme.progressPanel; radius: 10 }
        contentItem: Row {
            spacing: 12
            BusyIndicator { width: 32; height: 32; running: true }
            Text {
                objectName: "lanDetailOverlayText"
                anchors.verticalCenter: parent.verticalCenter
                text: page.session.progressText
                color: "white"
                font.pixelSize: Theme.scaled(16)
            }
        }
    }

    Connections {
        target: page.session
        function onShareRequested(file) { sharePanel.present(file) }
    }

    SharePanel { id: sharePanel }

    ServerEditPanel { form: page.session.editPanel }
}
