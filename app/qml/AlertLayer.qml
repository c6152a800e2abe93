import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Ostrel

// The alert on screen, over everything: nothing below it reacts until it is answered.
// Escape presses the cancel button, Enter the default one. The keyboard starts on the
// default button, Tab goes round the buttons, and the answer gives the keyboard back.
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
        if (Alerts.alertVisible) {
            layer.open()
            // The buttons of the new alert are made first.
            Qt.callLater(layer.focusDefault) // qmllint disable type
        } else {
            layer.close()
        }
    }
    function focusDefault() {
        const button = buttons.itemAt(Alerts.alertDefaultIndex)
        if (button)
            button.forceActiveFocus()
    }
    FocusReturn { popup: layer }
    Component.onCompleted: follow()
    Connections { target: Alerts; function onAlertChanged() { layer.follow() } }

    Shortcut { sequence: "Escape"; enabled: layer.opened; onActivated: Alerts.cancel() }
    Shortcut { sequences: ["Return", "Enter"]; enabled: layer.opened; onActivated: Alerts.pressDefault() }

    contentItem: Column { // qmllint disable deferred-property-id
        objectName: "alertLayer"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Alerts.alertTitle !== "" ? Alerts.alertTitle : Alerts.alertMessage
        Accessible.description: Alerts.alertMessage

        Column {
            width: parent.width
            topPadding: 20; bottomPadding: 18; leftPadding: 16; rightPadding: 16
            spacing: 6
            Text {
                objectName: "alertTitle"
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Alerts.alertTitle
                color: Theme.text
                font.pixelSize: Theme.scaled(17)
                font.bold: true
            }
            Text {
                objectName: "alertMessage"
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Alerts.alertMessage
                color: Theme.text
                font.pixelSize: Theme.scaled(14)
            }
        }

        Repeater {
            id: buttons
            model: Alerts.alertButtons
            delegate: SheetButton {
                required property int index
                required property string modelData
                objectName: "alertButton" + index
                KeyNavigation.tab: buttons.itemAt((index + 1) % buttons.count) // qmllint disable unqualified
                KeyNavigation.backtab: buttons.itemAt((index + buttons.count - 1) % buttons.count) // qmllint disable unqualified
                width: parent.width
                height: 46
                text: modelData
                // A button that deletes something is drawn in red.
                textColor: index === Alerts.alertDestructiveIndex ? Theme.destructive : Theme.accent
                font.pixelSize: Theme.scaled(17)
                font.bold: index === 0
                onClicked: Alerts.press(index)
            }
        }
    }
}
