import QtQuick
import Ostrel

// The hosts of the history and the saved servers that match the host field's text, the
// most recently run first, listed under the field once something is typed into it (an
// empty field, as every screen opens, lists none). A tap puts the host into the field.
// From the keyboard, while the field has the focus: Down and Up move through the list,
// Enter puts the host reached into the field and Escape closes the list until the text
// changes; the field forwards its keys through `usesKey`.
Rectangle {
    id: suggestions
    objectName: "hostSuggestions"
    required property ToolSession session
    required property Item field
    // The row Down and Up have reached; -1 for none (Enter then starts the run).
    property int current: -1
    property bool closed: false
    readonly property int rowHeight: Theme.grown(40, 16)
    visible: field.activeFocus && field.enabled && session.hostText !== "" && list.count > 0 && !closed
    height: visible ? list.count * rowHeight : 0
    color: Theme.panel
    radius: 6
    Accessible.role: Accessible.List
    Accessible.name: Strings.text("HostSuggestions_Name_Key")

    // Whether the list takes the key: asked first on a shortcut's key too, so that
    // Escape closes the list rather than the screen.
    function usesKey(key) {
        if (!visible)
            return false
        return key === Qt.Key_Down || key === Qt.Key_Up || key === Qt.Key_Escape
            || ((key === Qt.Key_Return || key === Qt.Key_Enter) && current >= 0)
    }
    // Acts on a key `usesKey` took.
    function pressKey(key) {
        if (key === Qt.Key_Down)
            current = Math.min(current + 1, list.count - 1)
        else if (key === Qt.Key_Up)
            current = Math.max(current - 1, -1)
        else if (key === Qt.Key_Escape)
            closed = true
        else
            take(current)
    }
    function take(row) {
        session.hostText = session.hostSuggestions[row]
        closed = true
    }

    Connections {
        target: suggestions.field
        function onActiveFocusChanged() {
            if (suggestions.field.activeFocus) {
                suggestions.closed = false
                suggestions.session.readHostSuggestions()
            }
        }
    }
    Connections {
        target: suggestions.session
        function onHostTextChanged() {
            suggestions.closed = false
            suggestions.current = -1
        }
    }

    ListView {
        id: list
        anchors.fill: parent
        interactive: false
        model: suggestions.session.hostSuggestions
        // Qt 6.4's linter cannot see this file's ids from inside a delegate; such lines turn its
        // unqualified check off.
        delegate: Rectangle {
            id: row
            required property int index
            required property string modelData
            readonly property bool reached: row.index === suggestions.current // qmllint disable unqualified
            objectName: "hostSuggestion" + row.index
            width: ListView.view.width
            height: suggestions.rowHeight // qmllint disable unqualified
            radius: 6
            color: row.reached ? Theme.panelChosen : rowArea.pressed ? Theme.panelPressed : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: row.modelData
            Accessible.selectable: true
            Accessible.selected: row.reached
            Accessible.onPressAction: suggestions.take(row.index) // qmllint disable unqualified
            Text {
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                text: row.modelData
                color: "white"
                font.pixelSize: Theme.scaled(16)
            }
            MouseArea { id: rowArea; anchors.fill: parent; onClicked: suggestions.take(row.index) } // qmllint disable unqualified
        }
    }
}
