import QtQuick
import Ostrel

// A choice of actions rising from the bottom, with its cancel button apart.
Rectangle {
    id: layer
    objectName: "actionSheetLayer"
    visible: alerts.sheetVisible
    color: Theme.dim

    MouseArea { anchors.fill: parent; onClicked: alerts.choose(0) }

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
                    text: alerts.sheetTitle
                    color: Theme.secondaryText
                    font.pixelSize: 13
                }
                Repeater {
                    model: alerts.sheetButtons
                    delegate: Rectangle {
                        required property int index
                        required property string modelData
                        objectName: "sheetButton" + (index + 1)
                        width: choices.width
                        height: 54
                        color: area.pressed ? "#ECECEC" : "transparent"
                        Rectangle { width: parent.width; height: 1; color: Theme.separator }
                        Text {
                            anchors.centerIn: parent
                            text: modelData
                            color: Theme.accent
                            font.pixelSize: 19
                        }
                        MouseArea { id: area; anchors.fill: parent; onClicked: alerts.choose(index + 1) }
                    }
                }
            }
        }

        Rectangle {
            objectName: "sheetCancel"
            width: parent.width
            height: 54
            radius: 14
            color: cancelArea.pressed ? "#ECECEC" : Theme.card
            Text {
                anchors.centerIn: parent
                text: alerts.sheetCancel
                color: Theme.accent
                font.pixelSize: 19
                font.bold: true
            }
            MouseArea { id: cancelArea; anchors.fill: parent; onClicked: alerts.choose(0) }
        }
    }
}
