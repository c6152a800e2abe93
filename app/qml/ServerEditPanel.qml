import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Ostrel

// The server edit panel over the whole window (a form sheet on the tablet): the name,
// host, ports and whois server of a saved server or a new one, the error of a failed
// check, Cancel and Save.
Popup {
    id: panel
    property ServerEditModel form
    parent: T.Overlay.overlay
    modal: true
    focus: true
    visible: panel.form !== null
    closePolicy: Popup.NoAutoClose
    padding: 0
    width: AppShell.tablet ? Math.min(parent.width - 80, 480) : parent.width
    height: AppShell.tablet ? Math.min(parent.height - 80, 460) : parent.height
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    T.Overlay.modal: Rectangle { color: Theme.dim }
    FocusReturn { popup: panel }
    background: Rectangle { color: Theme.background; radius: AppShell.tablet ? 12 : 0 }

    function focusField() {
        if (!panel.form)
            return
        const fields = { name: nameField, host: hostField, ports: portsField }
        fields[panel.form.focusedField].forceActiveFocus()
    }
    onOpened: focusField()
    Connections {
        target: panel.form
        function onFocusedFieldChanged() { panel.focusField() }
    }
    Shortcut { sequence: "Escape"; enabled: panel.opened; onActivated: panel.form.cancel() }

    contentItem: Item { // qmllint disable deferred-property-id
        objectName: "serverEditPanel"
        Accessible.role: Accessible.Dialog
        Accessible.name: bar.title

        NavBar {
            id: bar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: Strings.text(panel.form && panel.form.adds ? "ServerEdit_Add_Title_Key" : "ServerEdit_Title_Key")
            leftText: Strings.text("Alert_Button_Cancel_Key")
            rightText: Strings.text("ServerEdit_Save_Key")
            onLeftClicked: panel.form.cancel()
            onRightClicked: panel.form.save()
        }

        Column {
            anchors { left: parent.left; right: parent.right; top: bar.bottom; margins: 16 }
            spacing: 8

            Text { text: Strings.text("ServerEdit_Name_Key"); color: Theme.text; font.pixelSize: Theme.scaled(15); font.bold: true }
            TextField {
                id: nameField
                Accessible.name: Strings.text("ServerEdit_Name_Key")
                objectName: "serverEditName"
                width: parent.width
                height: 44
                font.pixelSize: Theme.scaled(17)
                text: panel.form ? panel.form.name : ""
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextEdited: panel.form.name = text
                onAccepted: hostField.forceActiveFocus()
            }
            Text { text: Strings.text("ServerEdit_Host_Key"); color: Theme.text; font.pixelSize: Theme.scaled(15); font.bold: true }
            TextField {
                id: hostField
                Accessible.name: Strings.text("ServerEdit_Host_Key")
                objectName: "serverEditHost"
                width: parent.width
                height: 44
                font.pixelSize: Theme.scaled(17)
                text: panel.form ? panel.form.host : ""
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhUrlCharactersOnly
                onTextEdited: panel.form.host = text
                onAccepted: portsField.forceActiveFocus()
            }
            Text { text: Strings.text("ServerEdit_Ports_Key"); color: Theme.text; font.pixelSize: Theme.scaled(15); font.bold: true }
            TextField {
                id: portsField
                Accessible.name: Strings.text("ServerEdit_Ports_Key")
                objectName: "serverEditPorts"
                width: parent.width
                height: 44
                font.pixelSize: Theme.scaled(17)
                placeholderText: Strings.text("PortScanView_Port_Range_Key")
                text: panel.form ? panel.form.ports : ""
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextEdited: panel.form.ports = text
                onAccepted: whoisField.forceActiveFocus()
            }
            Text { text: Strings.text("ServerEdit_Whois_Key"); color: Theme.text; font.pixelSize: Theme.scaled(15); font.bold: true }
            TextField {
                id: whoisField
                Accessible.name: Strings.text("ServerEdit_Whois_Key")
                objectName: "serverEditWhois"
                width: parent.width
                height: 44
                font.pixelSize: Theme.scaled(17)
                text: panel.form ? panel.form.whois : ""
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhUrlCharactersOnly
                onTextEdited: panel.form.whois = text
                onAccepted: panel.form.save()
            }
            Text {
                objectName: "serverEditError"
                width: parent.width
                visible: text !== ""
                text: panel.form ? panel.form.error : ""
                color: Theme.destructive
                font.pixelSize: Theme.scaled(14)
                wrapMode: Text.WordWrap
            }
        }
    }
}
