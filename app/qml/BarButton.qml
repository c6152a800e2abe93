import QtQuick
import Ostrel

// A title-bar button: an accent disc with a white glyph, or an accent text. Reached
// with Tab and pressed with Enter or Space as well.
Item {
    id: button
    property string text
    property url icon
    signal clicked()

    visible: text !== "" || icon.toString() !== ""
    width: icon.toString() !== "" ? 36 : label.implicitWidth + 16
    height: 36
    activeFocusOnTab: visible

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        visible: button.icon.toString() !== ""
        color: area.pressed ? Qt.darker(Theme.accent, 1.2) : Theme.accent
        Image {
            anchors.centerIn: parent
            source: button.icon
            sourceSize: Qt.size(22, 22)
        }
    }

    Text {
        id: label
        anchors.centerIn: parent
        visible: button.icon.toString() === ""
        text: button.text
        color: area.pressed ? Qt.darker(Theme.accent, 1.4) : Theme.accent
        font.pixelSize: 17
    }

    FocusRing { target: button }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
