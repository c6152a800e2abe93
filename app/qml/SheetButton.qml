import QtQuick
import Ostrel

// One choice of an alert or a sheet: accent text over a separator line.
Rectangle {
    id: button
    property alias text: label.text
    property alias font: label.font
    property alias textColor: label.color
    readonly property alias pressed: area.pressed
    signal clicked()

    height: 54
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: button.clicked()
    color: area.pressed ? "#ECECEC" : "transparent"
    Rectangle { width: parent.width; height: 1; color: Theme.separator }
    Text {
        id: label
        anchors.centerIn: parent
        color: Theme.accent
        font.pixelSize: 19
    }
    MouseArea { id: area; anchors.fill: parent; onClicked: button.clicked() }
}
