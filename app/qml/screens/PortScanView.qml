import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The port scan page: the tool page with the port field, the port being probed, and an
// overlay that covers the page while a stopped scan waits for its last probe.
ToolSessionPage {
    id: portPage
    // This page's session, with its own inputs.
    readonly property PortScanSession portScan: session as PortScanSession

    TextField {
        id: portField
        objectName: "portField"
        width: parent.width
        height: 44
        placeholderText: portPage.portScan.portPlaceholder
        enabled: portPage.portScan.portEnabled
        text: portPage.portScan.portText
        font.pixelSize: Theme.scaled(17)
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferNumbers
        rightPadding: 36
        onTextEdited: portPage.portScan.portText = text
        onAccepted: portPage.portScan.startStop()
        Accessible.name: portPage.portScan.portPlaceholder
        // Always shown: clears the field.
        Text {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            visible: portField.enabled
            text: "\u2715"
            Accessible.role: Accessible.Button
            Accessible.name: Strings.text("Field_Clear_Key")
            Accessible.onPressAction: { portField.clear(); portPage.portScan.portText = "" }
            color: Theme.secondaryText
            font.pixelSize: Theme.scaled(16)
            MouseArea {
                anchors { fill: parent; margins: -8 }
                onClicked: { portField.clear(); portPage.portScan.portText = "" }
            }
        }
    }

    Row {
        spacing: 8
        Text {
            text: portPage.portScan.currentPortLabel
            color: Theme.text
            font.pixelSize: Theme.scaled(15)
            font.bold: true
        }
        Text {
            objectName: "currentPort"
            text: portPage.portScan.currentPort
            color: Theme.text
            font.pixelSize: Theme.scaled(15)
        }
    }

    Text {
        objectName: "openPortsCaption"
        width: parent.width
        text: portPage.portScan.openPortsText
        color: Theme.secondaryText
        font.pixelSize: Theme.scaled(13)
        wrapMode: Text.Wrap   // the count and the time left outgrow a phone's width
    }

    Popup {
        objectName: "progressOverlay"
        parent: portPage
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: portPage.portScan.progressShown
        padding: 20
        background: Rectangle { color: "#CC1E293B"; radius: 10 }
        contentItem: Row {
            Accessible.role: Accessible.AlertMessage
            Accessible.name: portPage.portScan.progressText
            spacing: 12
            BusyIndicator { width: 32; height: 32; running: true }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: portPage.portScan.progressText
                color: "white"
                font.pixelSize: Theme.scaled(16)
            }
        }
    }

    Connections {
        target: portPage.portScan
        function onKeyboardHideRequested() { portField.focus = false }
    }
}
