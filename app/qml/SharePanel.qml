import QtQuick
import QtQuick.Dialogs
import Ostrel

// The share sheet for one file: save a copy, copy its text, or open it elsewhere.
BottomSheet {
    id: panel
    property string file
    layerName: "sharePanel"
    title: Share.fileName(file)
    choices: [Strings.text("Share_Save_Copy_Key"), Strings.text("Share_Copy_Text_Key"),
              Strings.text("Share_Open_With_Key")]
    choiceNames: ["share_save", "share_copy", "share_open"]
    cancelText: Strings.text("Alert_Button_Cancel_Key")

    function present(path) {
        file = path
        open()
    }

    onChosen: index => {
        close()
        if (index === 1) {
            saveDialog.selectedFile = Share.suggestedCopy(file)
            saveDialog.open()
        } else if (index === 2) {
            Share.copyText(file)
        } else if (index === 3) {
            Share.openWith(file)
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        fileMode: FileDialog.SaveFile
        acceptLabel: Strings.text("Share_Save_Button_Key")
        onAccepted: Share.saveCopy(panel.file, selectedFile)
    }
}
