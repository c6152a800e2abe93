import QtQuick
import QtQuick.Controls.Basic

// The tooltip of a control that has a keyboard shortcut: its name and the keys, shown
// while the pointer rests on it.
ToolTip {
    property string name
    property string keys
    property bool hovered
    visible: hovered && keys !== ""
    text: name + " (" + keys + ")"
    delay: 600
    timeout: 4000
}
