import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Ostrel

// The server monitor page: the tool page with a settings button (not during a run) and
// the settings sheet over everything: a full sheet on the phone, a form sheet on the
// tablet.
ToolSessionPage {
    id: monitorPage
    firstExtraInput: settingsButton
    // This page's session, with its settings sheet.
    readonly property ServerMonitorSession monitor: session as ServerMonitorSession

    // A button with a caption; `selected` fills it with the accent colour.
    component PlainButton: Rectangle {
        id: plain
        property alias text: caption.text
        property bool selected: false
        signal clicked()
        height: 40
        radius: 8
        color: selected ? Theme.accentFill : (plainArea.pressed ? Theme.pressed : Theme.card)
        border.color: selected ? Theme.accentFill : Theme.separator
        opacity: enabled ? 1.0 : 0.5
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: plain.text
        Accessible.checkable: plain.selected
        Accessible.checked: plain.selected
        Accessible.focusable: true
        Accessible.onPressAction: plain.clicked()
        Keys.onSpacePressed: plain.clicked()
        Keys.onReturnPressed: plain.clicked()
        FocusRing { target: plain }
        Text {
            id: caption
            anchors.centerIn: parent
            color: plain.selected ? "white" : Theme.text
            font.pixelSize: Theme.scaled(15)
        }
        MouseArea { id: plainArea; anchors.fill: parent; onClicked: plain.clicked() }
    }

    // A number field of the settings: digits only, at most five of them.
    component NumberField: Column {
        property alias label: fieldLabel.text
        property alias field: input
        property alias text: input.text
        property alias fieldName: input.objectName
        signal edited(string text)
        width: parent.width
        spacing: 6
        Text { id: fieldLabel; color: Theme.text; font.pixelSize: Theme.scaled(15); font.bold: true }
        TextField {
            id: input
            width: parent.width
            height: 44
            font.pixelSize: Theme.scaled(17)
            maximumLength: 5
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
            Accessible.name: fieldLabel.text
            onTextEdited: parent.edited(text)
        }
    }

    PlainButton {
        id: settingsButton
        objectName: "monitorSettingsButton"
        width: parent.width
        enabled: !monitorPage.session.running
        text: Strings.text("Setting_Monitor_Server_Title_Key") + " \u2026"
        KeyNavigation.tab: monitorPage.afterExtraInputs
        onClicked: monitorPage.monitor.openSettings()
    }

    Popup {
        id: sheet
        readonly property MonitorSettings form: monitorPage.monitor.settings
        parent: T.Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose
        padding: 0
        width: AppShell.tablet ? Math.min(parent.width - 80, 540) : parent.width
        height: AppShell.tablet ? Math.min(parent.height - 80, 600) : parent.height
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        T.Overlay.modal: Rectangle { color: Theme.dim }
        background: Rectangle { color: Theme.background; radius: AppShell.tablet ? 12 : 0 }
        FocusReturn { popup: sheet }

        Connections {
            target: monitorPage.monitor
            function onSettingsRequested() { sheet.open() }
        }
        Connections {
            target: sheet.form
            function onCloseRequested() { sheet.close() }
            function onEditingEndRequested() { sheetContent.forceActiveFocus() }
            function onFocusRequested(field) {
                (field === 0 ? intervalField.field : timeoutField.field).forceActiveFocus()
            }
        }

        contentItem: Item { // qmllint disable deferred-property-id
            id: sheetContent
            objectName: "monitorSettingsSheet"
            Accessible.role: Accessible.Dialog
            Accessible.name: sheetBar.title
            // A tap outside the fields ends editing.
            TapHandler { onTapped: sheet.form.tapOutside() }

            NavBar {
                id: sheetBar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                title: Strings.text("Setting_Monitor_Server_Title_Key")
                rightText: Strings.text("NavBar_Done_Key")
                onRightClicked: sheet.form.done()
            }

            Column {
                anchors { left: parent.left; right: parent.right; top: sheetBar.bottom; margins: 16 }
                spacing: 10

                NumberField {
                    id: intervalField
                    fieldName: "intervalField"
                    label: Strings.text("Setting_Monitor_Server_Interval_Label_Key")
                    text: sheet.form.intervalText
                    onEdited: (text) => sheet.form.intervalText = text
                }
                NumberField {
                    id: timeoutField
                    fieldName: "timeoutField"
                    label: Strings.text("Setting_Monitor_Server_Timeout_Label_Key")
                    text: sheet.form.timeoutText
                    onEdited: (text) => sheet.form.timeoutText = text
                }
                Text {
                    text: Strings.text("Setting_Monitor_Server_Response_Label_Key")
                    color: Theme.text
                    font.pixelSize: Theme.scaled(15)
                    font.bold: true
                }
                Row {
                    spacing: 8
                    PlainButton {
                        objectName: "monitorAnyAnswer"
                        width: 160
                        text: Strings.text("Setting_Monitor_Server_Response_Any_Key")
                        selected: sheet.form.choice === 0
                        onClicked: sheet.form.choose(0)
                    }
                    PlainButton {
                        objectName: "monitorCurrentContent"
                        width: 160
                        text: Strings.text("Setting_Monitor_Server_Response_Current_Key")
                        selected: sheet.form.choice === 1
                        onClicked: sheet.form.choose(1)
                    }
                    BusyIndicator {
                        objectName: "monitorFetchIndicator"
                        width: 32; height: 32
                        visible: sheet.form.busy
                        running: sheet.form.busy
                    }
                }
                ScrollView {
                    objectName: "monitorContentView"
                    width: parent.width
                    height: 160
                    visible: sheet.form.contentVisible
                    TextArea {
                        objectName: "monitorContentText"
                        readOnly: true
                        Accessible.name: Strings.text("Setting_Monitor_Server_Response_Current_Key")
                        wrapMode: TextEdit.Wrap
                        text: sheet.form.contentText
                        font.family: Theme.monoFont
                        font.pixelSize: Theme.scaled(13)
                        background: Rectangle { color: Theme.card; border.color: Theme.separator; radius: 6 }
                    }
                }
            }
        }
    }
}
