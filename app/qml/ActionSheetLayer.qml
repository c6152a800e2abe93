import QtQuick
import Ostrel

// The action sheet the app presents (the recommend sheet), answered through `alerts`.
BottomSheet {
    id: layer
    layerName: "actionSheetLayer"
    title: alerts.sheetTitle
    choices: alerts.sheetButtons
    cancelText: alerts.sheetCancel

    function follow() {
        if (alerts.sheetVisible)
            layer.open()
        else
            layer.close()
    }
    Component.onCompleted: follow()
    Connections { target: alerts; function onSheetChanged() { layer.follow() } }

    onChosen: index => alerts.choose(index)
    // Escape or a click on the dimmed area.
    onClosed: if (alerts.sheetVisible) alerts.choose(0)
}
