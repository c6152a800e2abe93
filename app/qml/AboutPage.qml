import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The app's name, version and build, what it does, its licence, where it keeps your data
// (with a button that opens the folder on the desktop), and the tools' help pages.
Item {
    id: page
    property bool showBack: true
    signal backRequested()

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: Strings.text("Shell_About_Key")
        leftText: page.showBack ? "\u2039 " + Strings.text("Shell_Back_Key") : ""
        onLeftClicked: page.backRequested()
    }

    Flickable {
        objectName: "aboutScroll"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        contentHeight: content.height + 64
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            objectName: "aboutContent"
            x: (parent.width - width) / 2
            y: 40
            width: Math.min(page.width - 48, 460)
            spacing: 14

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 112; height: 112
                source: "qrc:/images/app_icon.svg"
                sourceSize { width: 224; height: 224 }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Ostrel Pro"
                color: Theme.text
                font.pixelSize: Theme.scaled(26)
                font.bold: true
            }
            Text {
                objectName: "aboutVersion"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Strings.text("About_Version_Key").arg(AppShell.version).arg(AppShell.build)
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(15)
            }
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                text: Strings.text("About_Description_Key")
                color: Theme.text
                font.pixelSize: Theme.scaled(16)
                lineHeight: 1.2
            }
            Text {
                objectName: "aboutLicense"
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                text: Strings.text("About_License_Key").arg(AppShell.qtVersion)
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(13)
            }

            // Where the history, the logs, the servers and the settings are kept.
            Text {
                topPadding: 8
                text: Strings.text("About_Data_Folder_Key")
                color: Theme.text
                font.pixelSize: Theme.scaled(17)
                font.bold: true
            }
            TextEdit {
                objectName: "aboutDataFolder"
                width: parent.width
                wrapMode: TextEdit.WrapAnywhere
                readOnly: true
                selectByMouse: true
                text: AppShell.dataFolder
                color: Theme.text
                font.pixelSize: Theme.scaled(14)
                font.family: Theme.monoFont
            }
            Button {
                objectName: "aboutOpenDataFolder"
                text: Strings.text("About_Open_Folder_Key")
                onClicked: AppShell.openDataFolder()
            }

            // A row per tool, opening its help page.
            Text {
                topPadding: 8
                text: Strings.text("About_Help_Key")
                color: Theme.text
                font.pixelSize: Theme.scaled(17)
                font.bold: true
            }
            Column {
                width: parent.width
                Repeater {
                    model: ToolHelp.tools
                    delegate: Rectangle {
                        id: row
                        required property var modelData
                        objectName: "aboutHelp_" + row.modelData.name
                        width: parent.width
                        height: 44
                        color: rowArea.pressed ? Theme.selectedRow : Theme.card
                        Accessible.role: Accessible.Button
                        Accessible.name: Strings.text("Help_Title_Key").arg(row.modelData.title)
                        Accessible.onPressAction: ToolHelp.show(row.modelData.name)
                        Text {
                            anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                            text: row.modelData.title
                            color: Theme.text
                            font.pixelSize: Theme.scaled(16)
                        }
                        Text {
                            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                            text: "\u203a"
                            color: Theme.secondaryText
                            font.pixelSize: Theme.scaled(20)
                        }
                        Rectangle {
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14 }
                            height: 1
                            color: Theme.separator
                        }
                        MouseArea { id: rowArea; anchors.fill: parent; onClicked: ToolHelp.show(row.modelData.name) }
                    }
                }
            }
        }
    }
}
