import QtQuick
import Ostrel

// The hosts of the history and the saved servers that match the host field's text, the
// most recently run first, listed under the field once something is typed into it (an
// empty field, as every screen opens, lists none). A tap puts the host into the field.
Rectangle {
    id: suggestions
    objectName: "hostSuggestions"
    required property ToolSession session
    required property Item field
    visible: field.activeFocus && field.enabled && session.hostText !== "" && list.count > 0
    height: visible ? list.count * 40 : 0
    color: "#1E293B"
    radius: 6

    Connections {
        target: suggestions.field
        function onActiveFocusChanged() {
            if (suggestions.field.activeFocus)
                suggestions.session.readHostSuggestions()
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
            objectName: "hostSuggestion" + row.index
            width: ListView.view.width
            height: 40
            color: rowArea.pressed ? "#33FFFFFF" : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: row.modelData
            Text {
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                text: row.modelData
                color: "white"
                font.pixelSize: 16
            }
            MouseArea { id: rowArea; anchors.fill: parent; onClicked: suggestions.session.hostText = row.modelData } // qmllint disable unqualified
        }
    }
}
