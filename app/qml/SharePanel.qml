import QtQuick
import QtQuick.Dialogs
import Ostrel

// The share sheet for one file: save a copy, copy its text, or open it elsewhere.
BottomSheet {
    id: panel
    property string file
    layerName: "sharePanel"
    title: share.fileName(file)
    choices: [strings.text("Share_Save_Copy_Key"), strings.text("Share_Copy_Text_Key"),
              strings.text("Share_Open_With_Key")]
    choiceNames: ["share_save", "share_copy", "share_open"]
    cancelText: strings.text("Alert_Button_Cancel_Key")

    function present(path) {
        file = path
        open()
    }

    onChosen: index => {
        close()
        if (index === 1) {
            saveDialog.selectedFile = share.suggestedCopy(file)
            saveDialog.open()
        } else if (index === 2) {
            share.copyText(file)
        } else if (index === 3) {
            share.openWith(file)
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        fileMode: FileDialog.SaveFile
        acceptLabel: strings.text("Share_Save_Button_Key")
        onAccepted: share.saveCopy(panel.file, selectedFile)
    }
}
