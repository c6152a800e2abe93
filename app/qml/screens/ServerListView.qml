import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The saved servers by name, with a search field above them; a row opens the tool picker
// for its server, Add the edit panel on a new one.
TickedListPage {
    id: page
    objectName: "serverListPage"
    rowIcon: "qrc:/images/re_view_root_cell_icon_server_list.svg"
    readonly property ServerListModel servers: session as ServerListModel
    rightText: Strings.text("ServerListView_Add_Key")
    onRightClicked: page.servers.add()

    headerHeight: 52
    header: Rectangle {
        anchors.fill: parent
        color: Theme.background
        TextField {
            id: search
            objectName: "serverSearchField"
            anchors { left: parent.left; right: cancel.visible ? cancel.left : parent.right
                      leftMargin: 10; rightMargin: 10; verticalCenter: parent.verticalCenter }
            height: 36
            placeholderText: Strings.text("Search_Bar_Placeholder")
            Accessible.name: placeholderText
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            onActiveFocusChanged: {
                if (activeFocus)
                    page.servers.beginSearch()
            }
            onTextEdited: page.servers.changeSearch(text)
            // The tooltip needs the pointer's rest even where the platform shows no hover.
            hoverEnabled: true
            KeyTip { name: search.placeholderText; keys: "Ctrl+F"; hovered: search.hovered }
            Shortcut { sequence: "Ctrl+F"; enabled: page.visible; onActivated: search.forceActiveFocus() }
            onAccepted: page.servers.submitSearch()
            Connections {
                target: page.servers
                function onSearchTextCleared() { search.clear() }
                function onKeyboardHideRequested() { page.list.forceActiveFocus() }
            }
        }
        Button {
            id: cancel
            objectName: "serverSearchCancel"
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            visible: page.servers.searchCancelVisible
            text: Strings.text("Alert_Button_Cancel_Key")
            onClicked: page.servers.cancelSearch()
        }
    }

    ServerEditPanel { form: page.servers.editPanel }
}
