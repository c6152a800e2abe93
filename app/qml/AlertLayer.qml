import QtQuick
import Ostrel

// The alert on screen, over everything: a dimmed background and a centred card.
Rectangle {
    id: layer
    objectName: "alertLayer"
    visible: alerts.alertVisible
    color: Theme.dim

    MouseArea { anchors.fill: parent }   // modal: nothing below can be touched

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 320)
        height: content.implicitHeight
        radius: 14
        color: Theme.card

        Column {
            id: content
            width: parent.width

            Column {
                width: parent.width
                topPadding: 20; bottomPadding: 18; leftPadding: 16; rightPadding: 16
                spacing: 6
                Text {
                    objectName: "alertTitle"
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: alerts.alertTitle
                    color: Theme.text
                    font.pixelSize: 17
                    font.bold: true
                }
                Text {
                    objectName: "alertMessage"
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: alerts.alertMessage
                    color: Theme.text
                    font.pixelSize: 14
                }
            }

            Repeater {
                model: alerts.alertButtons
                delegate: Rectangle {
                    required property int index
                    required property string modelData
                    objectName: "alertButton" + index
                    width: content.width
                    height: 46
                    color: area.pressed ? "#ECECEC" : "transparent"
                    Rectangle { width: parent.width; height: 1; color: Theme.separator }
                    Text {
                        anchors.centerIn: parent
                        text: modelData
                        color: Theme.accent
                        font.pixelSize: 17
                        font.bold: index === 0
                    }
                    MouseArea { id: area; anchors.fill: parent; onClicked: alerts.press(index) }
                }
            }
        }
    }
}
