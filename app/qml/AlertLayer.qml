import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Ostrel

// The alert on screen, over everything: nothing below it reacts until it is answered.
// Escape presses the cancel button, Enter the default one.
Popup {
    id: layer
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    width: Math.min(parent.width - 64, 320)
    T.Overlay.modal: Rectangle { color: Theme.dim }
    background: Rectangle { radius: 14; color: Theme.card }

    function follow() {
        if (alerts.alertVisible)
            layer.open()
        else
            layer.close()
    }
    Component.onCompleted: follow()
    Connections { target: alerts; function onAlertChanged() { layer.follow() } }

    Shortcut { sequence: "Escape"; enabled: layer.opened; onActivated: alerts.cancel() }
    Shortcut { sequences: ["Return", "Enter"]; enabled: layer.opened; onActivated: alerts.pressDefault() }

    contentItem: Column {
        id: content
        objectName: "alertLayer"

        Column {
            width: parent.width
            topPadding: 20; bottomPadding: 18; leftPadding: 16; rightPadding: 16
            spacing: 6
            Text {
                objectName: "alertTitle"
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: alerts.alertTitle
                color: Theme.text
                font.pixelSize: 17
                font.bold: true
            }
            Text {
                objectName: "alertMessage"
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: alerts.alertMessage
                color: Theme.text
                font.pixelSize: 14
            }
        }

        Repeater {
            model: alerts.alertButtons
            delegate: SheetButton {
                required property int index
                required property string modelData
                objectName: "alertButton" + index
                width: content.width
                height: 46
                text: modelData
                font.pixelSize: 17
                font.bold: index === 0
                onClicked: alerts.press(index)
            }
        }
    }
}
