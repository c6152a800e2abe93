import QtQuick
import Ostrel

// A title-bar button: an accent disc with a white glyph, or an accent text. Reached
// with Tab and pressed with Enter or Space as well.
Item {
    id: button
    property string text
    // The glyph's image; none when empty.
    property string icon
    // What a screen reader says for a glyph-only button.
    property string name
    // The keyboard shortcut its tooltip shows; no tooltip when empty.
    property string keys
    signal clicked()

    visible: text !== "" || icon !== ""
    opacity: enabled ? 1 : 0.4
    width: icon !== "" ? height : label.implicitWidth + 16
    height: Theme.grown(36, 17)
    activeFocusOnTab: visible

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: button.name !== "" ? button.name : button.text
    Accessible.focusable: true
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        visible: button.icon !== ""
        color: area.pressed ? Qt.darker(Theme.accentFill, 1.2) : Theme.accentFill
        Image {
            anchors.centerIn: parent
            source: button.icon
            sourceSize { width: 22; height: 22 }
        }
    }

    Text {
        id: label
        anchors.centerIn: parent
        visible: button.icon === ""
        text: button.text
        color: area.pressed ? Qt.darker(Theme.accent, 1.4) : Theme.accent
        font.pixelSize: Theme.scaled(17)
    }

    FocusRing { target: button }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
    KeyTip { name: button.Accessible.name; keys: button.keys; hovered: area.containsMouse }
}
