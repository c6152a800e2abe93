import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The saved servers by name, with a search field above them; a row opens the tool picker
// for its server.
TickedListPage {
    id: page
    objectName: "serverListPage"
    rowIcon: "qrc:/images/re_view_root_cell_icon_server_list.svg"
    readonly property ServerListModel servers: session as ServerListModel

    listHeader: Rectangle {
        id: searchBar
        // The header is made in the list's own scope.
        readonly property ServerListModel servers: page.servers // qmllint disable unqualified
        readonly property ListView list: page.list // qmllint disable unqualified
        width: searchBar.list.width
        height: 52
        color: Theme.background
        TextField {
            id: search
            objectName: "serverSearchField"
            anchors { left: parent.left; right: cancel.visible ? cancel.left : parent.right
                      leftMargin: 10; rightMargin: 10; verticalCenter: parent.verticalCenter }
            height: 36
            placeholderText: Strings.text("Search_Bar_Placeholder")
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            onActiveFocusChanged: {
                if (activeFocus)
                    searchBar.servers.beginSearch()
            }
            onTextEdited: searchBar.servers.changeSearch(text)
            onAccepted: searchBar.servers.submitSearch()
            Connections {
                target: searchBar.servers
                function onSearchTextCleared() { search.text = searchBar.servers.searchText }
                function onKeyboardHideRequested() { searchBar.list.forceActiveFocus() }
            }
        }
        Button {
            id: cancel
            objectName: "serverSearchCancel"
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            visible: searchBar.servers.searchCancelVisible
            text: Strings.text("Alert_Button_Cancel_Key")
            onClicked: searchBar.servers.cancelSearch()
        }
    }
}
