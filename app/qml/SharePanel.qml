import QtQuick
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
            Share.chooseCopy(file, panel.parent.Window.window)
        } else if (index === 2) {
            Share.copyText(file)
        } else if (index === 3) {
            Share.openWith(file)
        }
    }

    SaveCopyDialog { id: saveDialog }
    Connections {
        target: Share
        function onSaveDialogRequested(file) {
            if (file === panel.file)
                saveDialog.present(file)
        }
    }
}
