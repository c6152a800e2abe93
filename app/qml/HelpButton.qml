import QtQuick
import Ostrel

// Opens the help page of a tool; F1 does the same while the button is on show.
Rectangle {
    id: button
    property string tool
    objectName: "helpButton"
    width: 26; height: 26
    radius: 13
    color: area.pressed ? Theme.selectedRow : Theme.card
    border.color: Theme.accent
    Accessible.role: Accessible.Button
    Accessible.name: Strings.text("Help_Button_Key")
    Accessible.onPressAction: ToolHelp.show(button.tool)

    Text {
        anchors.centerIn: parent
        text: "?"
        color: Theme.accent
        font.pixelSize: Theme.scaled(15)
        font.bold: true
    }
    MouseArea { id: area; anchors { fill: parent; margins: -6 } hoverEnabled: true; onClicked: ToolHelp.show(button.tool) }
    KeyTip { name: button.Accessible.name; keys: "F1"; hovered: area.containsMouse }
    Shortcut {
        sequence: "F1"
        enabled: button.visible
        onActivated: ToolHelp.show(button.tool)
    }
}
