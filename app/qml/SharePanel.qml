import QtQuick
import QtQuick.Dialogs
import Ostrel

// The share sheet for one file: save a copy, copy its text, or open it elsewhere.
Rectangle {
    id: panel
    objectName: "sharePanel"
    property string file
    visible: false
    color: Theme.dim

    function open(path) {
        file = path
        visible = true
    }
    function close() { visible = false }

    MouseArea { anchors.fill: parent; onClicked: panel.close() }

    Column {
        anchors { bottom: parent.bottom; bottomMargin: 12; horizontalCenter: parent.horizontalCenter }
        width: Math.min(parent.width - 20, 420)
        spacing: 8

        Rectangle {
            width: parent.width
            height: choices.implicitHeight
            radius: 14
            color: Theme.card
            Column {
                id: choices
                width: parent.width
                Text {
                    width: parent.width
                    height: 44
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: share.fileName(panel.file)
                    color: Theme.secondaryText
                    font.pixelSize: 13
                    elide: Text.ElideMiddle
                }
                Repeater {
                    model: [
                        { name: "save", key: "Share_Save_Copy_Key" },
                        { name: "copy", key: "Share_Copy_Text_Key" },
                        { name: "open", key: "Share_Open_With_Key" }
                    ]
                    delegate: Rectangle {
                        required property var modelData
                        objectName: "share_" + modelData.name
                        width: choices.width
                        height: 54
                        color: area.pressed ? "#ECECEC" : "transparent"
                        Rectangle { width: parent.width; height: 1; color: Theme.separator }
                        Text {
                            anchors.centerIn: parent
                            text: strings.text(modelData.key)
                            color: Theme.accent
                            font.pixelSize: 19
                        }
                        MouseArea { id: area; anchors.fill: parent; onClicked: panel.choose(modelData.name) }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 54
            radius: 14
            color: cancelArea.pressed ? "#ECECEC" : Theme.card
            Text {
                anchors.centerIn: parent
                text: strings.text("Alert_Button_Cancel_Key")
                color: Theme.accent
                font.pixelSize: 19
                font.bold: true
            }
            MouseArea { id: cancelArea; anchors.fill: parent; onClicked: panel.close() }
        }
    }

    function choose(name) {
        close()
        if (name === "save") {
            saveDialog.selectedFile = share.suggestedCopy(file)
            saveDialog.open()
        } else if (name === "copy") {
            share.copyText(file)
        } else if (name === "open") {
            share.openWith(file)
        }
    }

    FileDialog {
        id: saveDialog
        fileMode: FileDialog.SaveFile
        onAccepted: share.saveCopy(panel.file, selectedFile)
    }
}
