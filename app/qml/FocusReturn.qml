import QtQuick
import QtQuick.Templates as T

// Gives the keyboard back, once the popup closes, to the item that had it when the popup
// opened.
Item {
    id: keeper
    required property T.Popup popup
    // Untyped: Qt 6.4's compiled code for an Item-typed copy of the window's focus item
    // frees it twice.
    property var previous: null

    Connections {
        target: keeper.popup
        function onAboutToShow() { keeper.previous = keeper.Window.activeFocusItem }
        function onClosed() {
            if (keeper.previous)
                keeper.previous.forceActiveFocus()
            keeper.previous = null
        }
    }
}
