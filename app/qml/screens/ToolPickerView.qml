import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The six tools for one saved server: a tool opens on the server at once (the tablet
// shows it in the detail area). Edit opens the server's edit panel; the title follows a
// rename.
Item {
    id: page
    objectName: "toolPickerPage"
    property ToolPickerModel session

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.session.title
        leftText: Strings.text("Shell_Back_Key")
        rightText: Strings.text("NavBar_Edit_Key")
        onLeftClicked: page.session.back()
        onRightClicked: page.session.edit()
    }

    ListView {
        objectName: "toolPickerRows"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        model: page.session
        Accessible.role: Accessible.List
        Accessible.name: page.session.title
        delegate: Rectangle {
            id: tool
            required property int index
            required property string title
            required property string icon
            required property bool current
            objectName: "toolPickerRow" + index
            width: ListView.view.width
            height: 50
            color: tool.current ? Theme.selectedRow : Theme.card
            Accessible.role: Accessible.ListItem
            Accessible.name: tool.title
            Accessible.selectable: true
            Accessible.selected: tool.current
            Accessible.onPressAction: page.session.choose(tool.index) // qmllint disable unqualified
            Image {
                id: toolIcon
                anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                width: 30
                height: 30
                source: "qrc:/images/" + tool.icon + ".svg"
                sourceSize { width: 60; height: 60 }
            }
            Text {
                anchors { left: toolIcon.right; leftMargin: 12; right: parent.right; rightMargin: 12
                          verticalCenter: parent.verticalCenter }
                text: tool.title
                color: Theme.text
                font.pixelSize: Theme.scaled(17)
                elide: Text.ElideMiddle
            }
            MouseArea {
                anchors.fill: parent
                onClicked: page.session.choose(tool.index) // qmllint disable unqualified
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14 }
                height: 1
                color: Theme.separator
            }
        }
    }

    ServerEditPanel { form: page.session.editPanel }
}
