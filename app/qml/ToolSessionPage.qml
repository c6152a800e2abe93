import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The page of every host tool: host field, add-to-server box, Start/Stop, and the
// transcript growing line by line. Tools with more inputs place them in `extraInputs`.
Item {
    id: page
    property QtObject session
    default property alias extraInputs: extra.data
    signal hostEditingStarted()

    function endEditing() {
        hostField.focus = false
        page.forceActiveFocus()
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.session.title
        // Phone: back on the left, Start/Stop on the right. Tablet: Close on the right,
        // Start/Stop in the page.
        leftText: shell.tablet ? "" : strings.text("Shell_Back_Key")
        rightText: shell.tablet ? strings.text("NavBar_Close_Key") : page.session.startStopTitle
        onLeftClicked: shell.goBack()
        onRightClicked: shell.tablet ? page.session.close() : page.session.startStop()
    }

    Column {
        id: inputs
        anchors { left: parent.left; right: parent.right; top: bar.bottom; margins: 16 }
        spacing: 10
        z: 1   // drop-downs of the inputs open over the transcript

        Text {
            text: page.session.hostLabel
            color: Theme.text
            font.pixelSize: 15
            font.bold: true
        }
        Row {
            width: parent.width
            spacing: 12
            TextField {
                id: hostField
                objectName: "hostField"
                width: parent.width - (startStop.visible ? startStop.width + parent.spacing : 0)
                height: 44
                placeholderText: page.session.hostPlaceholder
                enabled: page.session.hostEnabled
                text: page.session.hostText
                font.pixelSize: 17
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferLowercase
                rightPadding: clearButton.visible ? 36 : padding
                onTextEdited: page.session.hostText = text
                onAccepted: page.session.startStop()
                onActiveFocusChanged: if (activeFocus) page.hostEditingStarted()
                // Clears the field.
                Text {
                    id: clearButton
                    anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                    visible: hostField.enabled && hostField.text !== ""
                    text: "\u2715"
                    color: Theme.secondaryText
                    font.pixelSize: 16
                    MouseArea {
                        anchors { fill: parent; margins: -8 }
                        onClicked: { hostField.clear(); page.session.hostText = "" }
                    }
                }
            }
            // Tablet: Start/Stop in the page.
            Rectangle {
                id: startStop
                objectName: "startStopButton"
                visible: shell.tablet
                enabled: page.session.startStopEnabled
                opacity: enabled ? 1.0 : 0.5
                width: 110; height: 44
                radius: 8
                color: page.session.startStopRunning ? (startArea.pressed ? "#B91C1C" : "#DC2626")
                                                     : (startArea.pressed ? "#E2E2E6" : Theme.card)
                border.color: page.session.startStopRunning ? "transparent" : Theme.separator
                Text {
                    anchors.centerIn: parent
                    text: page.session.startStopTitle
                    color: page.session.startStopRunning ? "white" : Theme.text
                    font.pixelSize: 17
                    font.bold: true
                }
                MouseArea { id: startArea; anchors.fill: parent; onClicked: page.session.startStop() }
            }
        }

        // The add-to-server box and its label.
        Row {
            objectName: "addToServerBox"
            visible: page.session.addToServerVisible
            enabled: page.session.addToServerEnabled
            opacity: enabled ? 1.0 : 0.5
            spacing: 10
            Rectangle {
                width: 24; height: 24
                radius: 5
                color: page.session.addToServerChecked ? Theme.accent : Theme.card
                border.color: page.session.addToServerChecked ? Theme.accent : Theme.secondaryText
                Text {
                    anchors.centerIn: parent
                    visible: page.session.addToServerChecked
                    text: "\u2713"
                    color: "white"
                    font.pixelSize: 16
                    font.bold: true
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: page.session.addToServerLabel
                color: Theme.text
                font.pixelSize: 15
            }
            TapHandler { onTapped: page.session.toggleAddToServer() }
        }

        Column {
            id: extra
            width: parent.width
            spacing: 10
        }

        Item {
            width: parent.width
            height: 32
            Text {
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: page.session.resultLabel
                color: Theme.text
                font.pixelSize: 15
                font.bold: true
            }
            BusyIndicator {
                objectName: "runningIndicator"
                anchors { right: exportButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                width: 28; height: 28
                visible: page.session.running
                running: page.session.running
            }
            Image {
                id: exportButton
                objectName: "exportButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: page.session.exportVisible
                width: 28; height: 28
                source: exportArea.pressed ? "qrc:/images/icon7_blue_share_c.svg" : "qrc:/images/icon7_gray_share.svg"
                sourceSize: Qt.size(56, 56)
                MouseArea { id: exportArea; anchors { fill: parent; margins: -8 } onClicked: page.session.exportLog() }
            }
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: inputs.bottom; bottom: parent.bottom; margins: 16 }
        radius: 8
        color: Theme.card
        border.color: Theme.separator

        ListView {
            id: transcriptView
            objectName: "transcriptView"
            anchors { fill: parent; margins: 8 }
            clip: true
            model: page.session.transcript
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // 120 points of empty space below the text.
            footer: Item { width: 1; height: transcriptView.footerSpace }
            readonly property int footerSpace: 120

            delegate: TextEdit {
                required property string display
                width: ListView.view.width
                text: display
                readOnly: true
                selectByMouse: page.session.transcriptSelectable
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                color: Theme.text
                font.family: Theme.monoFont
                font.pixelSize: 13
            }
        }

        // The reader's position, as the session's scroll rule reads it; the empty space
        // below the text is not part of the content.
        Binding { target: page.session; property: "visibleHeight"; value: transcriptView.height }
        Binding {
            target: page.session; property: "scrollOffset"
            value: transcriptView.contentY - transcriptView.originY
        }
        Binding {
            target: page.session; property: "contentHeight"
            value: Math.max(0, transcriptView.contentHeight - transcriptView.footerSpace)
        }
        Binding { target: page.session; property: "dragging"; value: transcriptView.dragging }
    }

    Connections {
        target: page.session
        function onTranscriptReset() { transcriptView.positionViewAtBeginning() }
        function onGeometryNeeded() { transcriptView.forceLayout() }
        // The last character at the bottom of the view.
        function onScrollToEndRequested() {
            transcriptView.positionViewAtIndex(transcriptView.count - 1, ListView.End)
        }
        function onKeyboardHideRequested() { page.endEditing() }
        function onShareRequested(file) { sharePanel.open(file) }
    }

    SharePanel { id: sharePanel; anchors.fill: parent }
}
