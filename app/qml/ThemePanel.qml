import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Ostrel

// The tablet's theme panel: one scrolling row of picture tiles (the presets, the user's
// pictures, the add tile), the current one framed in red. It slides in from the bottom;
// the add tile opens a file dialog as the photo picker.
Popup {
    id: panel
    modal: false
    closePolicy: Popup.CloseOnEscape
    padding: 0
    width: parent.width
    height: 212
    y: parent.height - height
    background: Rectangle { color: "#E61E293B" }

    readonly property real tileWidth: 177.6
    readonly property real tileHeight: 140

    function follow() {
        if (BackgroundThemes.panelOpen)
            panel.open()
        else
            panel.close()
    }
    Component.onCompleted: follow()
    Connections { target: BackgroundThemes; function onPanelOpenChanged() { panel.follow() } }
    onClosed: if (BackgroundThemes.panelOpen) BackgroundThemes.close()

    // The slides set y, which ends its binding: the exit leaves it below the window, so
    // the entry names its end, and the binding comes back once the panel is in place.
    enter: Transition {
        NumberAnimation {
            property: "y"; from: panel.parent.height; to: panel.parent.height - panel.height
            duration: 500; easing.type: Easing.OutCubic
        }
    }
    exit: Transition { NumberAnimation { property: "y"; to: panel.parent.height; duration: 500; easing.type: Easing.InCubic } }
    onOpened: panel.y = Qt.binding(() => panel.parent.height - panel.height)

    contentItem: Item { // qmllint disable deferred-property-id
        objectName: "themePanel"
        Accessible.role: Accessible.Dialog
        Accessible.name: Strings.text("Theme_Panel_Title_Key")

        Text {
            x: 20; y: 12
            text: Strings.text("Theme_Panel_Title_Key")
            color: "white"
            font.pixelSize: Theme.scaled(17)
            font.bold: true
        }
        Text {
            objectName: "themePanelClose"
            anchors { right: parent.right; rightMargin: 20; top: parent.top; topMargin: 12 }
            text: Strings.text("Alert_Button_Confirm_Key")
            color: "white"
            font.pixelSize: Theme.scaled(17)
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: BackgroundThemes.close()
            MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: BackgroundThemes.close() }
        }

        ListView {
            objectName: "themeTiles"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
            height: panel.tileHeight
            orientation: ListView.Horizontal
            spacing: 14
            clip: true
            model: BackgroundThemes.tiles
            Accessible.role: Accessible.List
            Accessible.name: Strings.text("Theme_Panel_Title_Key")
            delegate: Rectangle {
                id: tile
                required property var modelData
                required property int index
                objectName: "themeTile_" + index
                property bool current: modelData.current
                width: panel.tileWidth // qmllint disable unqualified
                height: panel.tileHeight // qmllint disable unqualified
                color: modelData.add ? "#33FFFFFF" : "#334155"
                border { color: current ? "#E53935" : "white"; width: 3 }
                Accessible.role: Accessible.ListItem
                Accessible.name: tile.modelData.add ? Strings.text("Theme_Add_Key")
                                                    : Strings.text("Theme_Picture_Key").arg(tile.index + 1)
                Accessible.selectable: !tile.modelData.add
                Accessible.selected: tile.current
                Accessible.onPressAction: BackgroundThemes.select(tile.index)

                Image {
                    id: picture
                    anchors { fill: parent; margins: tile.modelData.add ? 36 : 3 }
                    source: tile.modelData.source
                    sourceSize { width: tile.width * 2; height: tile.height * 2 }
                    fillMode: tile.modelData.add ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                    asynchronous: true
                    clip: true
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    running: picture.status === Image.Loading
                    visible: running
                }
                MouseArea { anchors.fill: parent; onClicked: BackgroundThemes.select(tile.index) }
                Image {
                    objectName: "themeDelete_" + tile.index
                    visible: tile.modelData.deletable
                    anchors { right: parent.right; top: parent.top; margins: 4 }
                    width: 30; height: 30
                    source: "qrc:/images/theme_delete.svg"
                    sourceSize { width: 60; height: 60 }
                    Accessible.role: Accessible.Button
                    Accessible.name: Strings.text("Toolbar_Button_Remove_Key")
                    Accessible.onPressAction: BackgroundThemes.remove(tile.index)
                    MouseArea { anchors.fill: parent; onClicked: BackgroundThemes.remove(tile.index) }
                }
            }
        }

        // A picked picture being checked and saved.
        Rectangle {
            anchors.fill: parent
            visible: BackgroundThemes.saving
            color: Qt.rgba(0.5, 0.5, 0.5, 0.9)
            BusyIndicator { anchors.centerIn: parent; running: BackgroundThemes.saving }
            MouseArea { anchors.fill: parent }
        }
    }

    FileDialog {
        id: picker
        objectName: "themePicker"
        title: Strings.text("Theme_Picker_Title_Key")
        nameFilters: BackgroundThemes.pictureFilters
        onAccepted: BackgroundThemes.picked(selectedFile)
        onRejected: BackgroundThemes.pickerCancelled()
    }
    Connections {
        target: BackgroundThemes
        function onPickerOpenChanged() {
            if (BackgroundThemes.pickerOpen)
                picker.open()
            else
                picker.close()
        }
    }
}
