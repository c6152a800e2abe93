import QtQuick
import Ostrel

// The action sheet the app presents (the recommend sheet), answered through `Alerts`.
BottomSheet {
    id: layer
    layerName: "actionSheetLayer"
    title: Alerts.sheetTitle
    choices: Alerts.sheetButtons
    cancelText: Alerts.sheetCancel

    function follow() {
        if (Alerts.sheetVisible)
            layer.open()
        else
            layer.close()
    }
    Component.onCompleted: follow()
    Connections { target: Alerts; function onSheetChanged() { layer.follow() } }

    onChosen: index => Alerts.choose(index)
    // Escape or a click on the dimmed area.
    onClosed: if (Alerts.sheetVisible) Alerts.choose(0)
}
