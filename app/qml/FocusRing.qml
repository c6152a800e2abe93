import QtQuick
import Ostrel

// Shows which control the keyboard is on.
Rectangle {
    property Item target
    property color ringColor: Theme.accent
    anchors { fill: parent; margins: -3 }
    visible: target && target.activeFocus
    radius: 8
    color: "transparent"
    border { color: ringColor; width: 2 }
}
