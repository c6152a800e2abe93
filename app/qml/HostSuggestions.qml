import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The hosts of the history and the saved servers that match the host field's text, the
// most recently run first, in a drop-down under the field once something is typed into
// it (an empty field, as every screen opens, shows none). A tap puts the host into the
// field.
Popup {
    id: suggestions
    objectName: "hostSuggestions"
    required property ToolSession session
    required property Item field
    parent: field
    y: field.height
    width: field.width
    height: Math.min(list.count, 6) * 40
    padding: 0
    closePolicy: Popup.NoAutoClose
    visible: field.activeFocus && field.enabled && session.hostText !== "" && list.count > 0
    background: Rectangle { color: "#1E293B"; radius: 6 }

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
        clip: true
        model: suggestions.session.hostSuggestions
        boundsBehavior: Flickable.StopAtBounds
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
