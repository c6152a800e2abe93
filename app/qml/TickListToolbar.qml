import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The toolbar under a ticked list: Delete (the ticked rows) and the select toggle, which
// reads Select All or, while some row is ticked, Deselect All.
Rectangle {
    id: toolbar
    property bool unselects
    signal removeClicked()
    signal toggleClicked()

    height: Theme.barHeight
    color: Theme.bar

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: Theme.separator
    }
    Button {
        id: removeButton
        objectName: "listRemoveButton"
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        text: Strings.text("Toolbar_Button_Remove_Key")
        onClicked: toolbar.removeClicked()
        // The tooltip needs the pointer's rest even where the platform shows no hover.
        hoverEnabled: true
        KeyTip { name: removeButton.text; keys: "Del"; hovered: removeButton.hovered }
    }
    Button {
        objectName: "listSelectToggle"
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        text: Strings.text(toolbar.unselects ? "Toolbar_Button_UnselectAll_Key" : "Toolbar_Button_SelectAll_Key")
        onClicked: toolbar.toggleClicked()
    }
}
