import QtQuick
import Ostrel

// One choice of an alert or a sheet: accent text over a separator line. With the
// keyboard on it, Space or Enter chooses it.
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
    Accessible.focusable: true
    activeFocusOnTab: true
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    // Enter is the focused choice's, before the layer's own Enter shortcut.
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    color: area.pressed ? Theme.pressed : "transparent"
    Rectangle { width: parent.width; height: 1; color: Theme.separator }
    Text {
        id: label
        anchors.centerIn: parent
        color: Theme.accent
        font.pixelSize: Theme.scaled(19)
    }
    FocusRing { target: button; anchors.margins: 2 }
    MouseArea { id: area; anchors.fill: parent; onClicked: button.clicked() }
}
