import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Qt.labs.folderlistmodel
import Ostrel

// The app's own save dialog for "Save a copy…", where the desktop offers none: the file
// name over the whole width, the folder shown with Up, its folders (a tap opens one) and
// files (a tap takes its name), Cancel and Save. The name stays while the user moves
// between folders; a name that is an absolute path, or names a folder, goes there. An
// existing file is replaced only on a second Save, after the dialog has said so.
Popup {
    id: dialog
    // The file a copy is made of.
    property string file
    property url folder
    // The existing file that the next Save replaces; empty until the user was told.
    property string replacing
    onFolderChanged: dialog.replacing = ""
    parent: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    width: AppShell.tablet ? Math.min(parent.width - 80, 560) : parent.width
    height: AppShell.tablet ? Math.min(parent.height - 80, 600) : parent.height
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    T.Overlay.modal: Rectangle { color: Theme.dim }
    FocusReturn { popup: dialog }
    background: Rectangle { color: Theme.background; radius: AppShell.tablet ? 12 : 0 }

    function present(path) {
        dialog.file = path
        dialog.folder = Share.startFolder()
        nameField.text = Share.fileName(path)
        dialog.open()
    }
    function save() {
        const target = Share.copyTarget(dialog.folder, nameField.text)
        const folder = Share.folderAt(target)
        if (String(folder) !== "") {
            dialog.folder = folder
            nameField.text = Share.fileName(dialog.file)
        } else if (Share.fileExists(target) && dialog.replacing !== target) {
            dialog.replacing = target
        } else if (Share.saveCopy(dialog.file, target)) {
            dialog.close()
        }
    }
    onOpened: nameField.forceActiveFocus()

    contentItem: Item { // qmllint disable deferred-property-id
        objectName: "saveCopyDialog"
        Accessible.role: Accessible.Dialog
        Accessible.name: bar.title

        NavBar {
            id: bar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: Strings.text("Share_Save_Copy_Key")
            leftText: Strings.text("Alert_Button_Cancel_Key")
            rightText: Strings.text("Share_Save_Button_Key")
            rightButton.enabled: nameField.text.trim() !== ""
            onLeftClicked: dialog.close()
            onRightClicked: dialog.save()
        }

        ClearableField {
            id: nameField
            objectName: "saveCopyName"
            anchors { left: parent.left; right: parent.right; top: bar.bottom; margins: 12 }
            placeholderText: Strings.text("Share_File_Name_Key")
            Accessible.name: placeholderText
            onAccepted: if (text.trim() !== "") dialog.save()
            onTextEdited: dialog.replacing = ""
        }

        Text {
            id: replaceNote
            objectName: "saveCopyReplaceNote"
            anchors { left: parent.left; right: parent.right; top: nameField.bottom; margins: 12 }
            visible: dialog.replacing !== ""
            height: visible ? implicitHeight : 0
            text: Strings.text("Share_Replace_Key").arg(Share.fileName(dialog.replacing))
            color: Theme.destructive
            font.pixelSize: Theme.scaled(14)
            wrapMode: Text.WordWrap
        }

        Item {
            id: place
            anchors { left: parent.left; right: parent.right; top: replaceNote.bottom; topMargin: 8 }
            height: 44
            BarButton {
                id: up
                objectName: "saveCopyUp"
                anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
                text: "\u2039 " + Strings.text("Share_Folder_Up_Key")
                enabled: String(dialog.folder) !== "file:///"
                onClicked: dialog.folder = folders.parentFolder
            }
            Text {
                objectName: "saveCopyFolder"
                anchors { left: up.right; right: parent.right; leftMargin: 10; rightMargin: 12
                          verticalCenter: parent.verticalCenter }
                text: decodeURIComponent(String(dialog.folder).replace(/^file:\/\//, ""))
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(14)
                elide: Text.ElideLeft
            }
        }

        ListView {
            objectName: "saveCopyEntries"
            anchors { left: parent.left; right: parent.right; top: place.bottom; bottom: parent.bottom }
            clip: true
            model: FolderListModel {
                id: folders
                folder: dialog.folder
                showDirsFirst: true
                sortCaseSensitive: false
            }
            delegate: Rectangle {
                id: entry
                required property int index
                required property string fileName
                required property url fileUrl
                required property bool fileIsDir
                objectName: "saveCopyEntry_" + fileName
                width: ListView.view.width
                height: 44
                color: area.pressed ? Theme.pressed : Theme.card
                Accessible.role: Accessible.ListItem
                Accessible.name: entry.fileName
                Text {
                    anchors { left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 36
                              verticalCenter: parent.verticalCenter }
                    text: entry.fileName
                    color: entry.fileIsDir ? Theme.text : Theme.secondaryText
                    font.pixelSize: Theme.scaled(16)
                    elide: Text.ElideMiddle
                }
                // A folder opens.
                Text {
                    anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                    visible: entry.fileIsDir
                    text: "\u203A"
                    color: Theme.secondaryText
                    font.pixelSize: Theme.scaled(22)
                }
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                    height: 1
                    color: Theme.separator
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    onClicked: {
                        if (entry.fileIsDir)
                            dialog.folder = entry.fileUrl // qmllint disable unqualified
                        else
                            nameField.text = entry.fileName // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
