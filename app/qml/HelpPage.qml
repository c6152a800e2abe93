import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Ostrel

// The help page of a tool over the whole window, in both layouts: what the tool does,
// what each field means, how to read its results. Done or Escape closes it.
Popup {
    id: help
    objectName: "helpLayer"
    parent: T.Overlay.overlay
    x: 0; y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    // Escape closes the popup first; the page follows.
    onClosed: if (ToolHelp.shown) ToolHelp.close()
    Connections {
        target: ToolHelp
        function onPageChanged() {
            if (ToolHelp.shown)
                help.open()
            else
                help.close()
        }
    }
    padding: 0
    background: Rectangle { color: Theme.background }

    Item {
        objectName: "helpPage"
        anchors.fill: parent
        NavBar {
            id: bar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: ToolHelp.title
            rightText: Strings.text("NavBar_Done_Key")
            onRightClicked: ToolHelp.close()
        }
        Flickable {
            anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
            clip: true
            contentHeight: page.height + 40
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: page
                x: (parent.width - width) / 2
                y: 20
                width: Math.min(help.width - 32, 640)
                spacing: 10

                Text {
                    objectName: "helpSummary"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: ToolHelp.summary
                    color: Theme.text
                    font.pixelSize: Theme.scaled(16)
                }
                Text {
                    topPadding: 10
                    text: Strings.text("Help_Fields_Key")
                    color: Theme.text
                    font.pixelSize: Theme.scaled(17)
                    font.bold: true
                }
                Text {
                    objectName: "helpFields"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    textFormat: Text.StyledText
                    text: ToolHelp.fields
                    color: Theme.text
                    font.pixelSize: Theme.scaled(15)
                }
                Text {
                    topPadding: 10
                    text: Strings.text("Help_Results_Key")
                    color: Theme.text
                    font.pixelSize: Theme.scaled(17)
                    font.bold: true
                }
                Text {
                    objectName: "helpResults"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: ToolHelp.results
                    color: Theme.text
                    font.pixelSize: Theme.scaled(15)
                }
            }
        }
    }
}
