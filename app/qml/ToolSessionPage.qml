import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The page of every host tool: host field, add-to-server box, Start/Stop, and the
// transcript growing line by line. Tools with more inputs place them in `extraInputs`
// and chain them into the Tab order between `firstExtraInput` and `afterExtraInputs`.
Item {
    id: page
    objectName: "toolPage"
    property ToolSession session
    default property alias extraInputs: extra.data
    property Item firstExtraInput: null
    readonly property Item afterExtraInputs: addToServerBox
    // Where Tab goes after the transcript (the tablet's menu); back to the host field
    // when nothing is given.
    property Item nextTabItem: null
    signal hostEditingStarted()

    function endEditing() {
        hostField.focus = false
        page.forceActiveFocus()
    }
    // Enter in a field starts a run; it never stops one.
    function startFromKeyboard() {
        if (!page.session.running && page.session.startStopEnabled)
            page.session.startStop()
    }
    // Escape: stops a run; false when none was going.
    function stopRun() {
        if (!page.session.running)
            return false
        page.session.startStop()
        return true
    }
    function focusFirstInput() {
        if (hostField.enabled)
            hostField.forceActiveFocus()
        else
            startItem().forceActiveFocus()
    }
    // Enter in a field starts a run, Escape stops it.
    readonly property string startStopKeys: page.session.running ? "Esc" : "Enter"
    function startItem() { return AppShell.tablet ? startStop : bar.rightButton }
    // Shift+Tab from Start: the options, else the add-to-server box (which hands it on when hidden).
    function beforeStart() { return optionsDisclosure.visible ? optionsDisclosure.lastTabItem : addToServerBox }
    // After Start: Export when there is a log to export, then the transcript.
    function afterStart() { return exportButton.visible ? exportButton : transcriptArea }
    function beforeTranscript() { return exportButton.visible ? exportButton : startItem() }

    // Qt 6.4's linter does not know Qt.callLater as a function.
    Component.onCompleted: Qt.callLater(focusFirstInput) // qmllint disable type

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.session.title
        // Phone: back on the left, Start/Stop on the right. Tablet: Close on the right,
        // Start/Stop in the page.
        leftText: AppShell.tablet ? "" : Strings.text("Shell_Back_Key")
        rightText: AppShell.tablet ? Strings.text("NavBar_Close_Key") : page.session.startStopTitle
        onLeftClicked: AppShell.goBack()
        onRightClicked: AppShell.tablet ? page.session.close() : page.session.startStop()
        rightName: AppShell.tablet ? "" : page.session.startStopTitle
        rightKeys: AppShell.tablet ? "" : page.startStopKeys
        leftTabTarget: AppShell.tablet ? null : hostField
        rightTabTarget: AppShell.tablet ? null : page.afterStart()
        rightBacktabTarget: AppShell.tablet ? null : page.beforeStart()
    }

    Column {
        id: inputs
        anchors { left: parent.left; right: parent.right; top: bar.bottom; margins: 16 }
        spacing: 10
        z: 1   // drop-downs of the inputs open over the transcript

        Text {
            text: page.session.hostLabel
            color: Theme.text
            font.pixelSize: Theme.scaled(15)
            font.bold: true
        }
        Row {
            width: parent.width
            spacing: 12
            ClearableField {
                id: hostField
                objectName: "hostField"
                width: parent.width - (startStop.visible ? startStop.width + parent.spacing : 0)
                placeholderText: page.session.hostPlaceholder
                enabled: page.session.hostEnabled
                text: page.session.hostText
                KeyNavigation.tab: page.firstExtraInput ? page.firstExtraInput : addToServerBox
                onTextEdited: page.session.hostText = text
                onCleared: page.session.hostText = ""
                onAccepted: page.startFromKeyboard()
                onActiveFocusChanged: if (activeFocus) page.hostEditingStarted()
                // The suggestions under the field take their keys first (Escape included).
                Keys.onShortcutOverride: (event) => event.accepted = suggestions.usesKey(event.key)
                Keys.onPressed: (event) => {
                    event.accepted = suggestions.usesKey(event.key)
                    if (event.accepted)
                        suggestions.pressKey(event.key)
                }
                Accessible.name: page.session.hostLabel
                Accessible.description: page.session.hostPlaceholder
            }
            // Tablet: Start/Stop in the page.
            Rectangle {
                id: startStop
                objectName: "startStopButton"
                visible: AppShell.tablet
                enabled: page.session.startStopEnabled
                opacity: enabled ? 1.0 : 0.5
                width: Theme.scaled(110); height: Theme.grown(44, 17)
                radius: 8
                color: page.session.startStopRunning ? (startArea.pressed ? "#B91C1C" : "#DC2626")
                                                     : (startArea.pressed ? Theme.pressed : Theme.card)
                border.color: page.session.startStopRunning ? "transparent" : Theme.separator
                activeFocusOnTab: visible
                KeyNavigation.tab: page.afterStart()
                KeyNavigation.backtab: page.beforeStart()
                Accessible.role: Accessible.Button
                Accessible.name: page.session.startStopTitle
                Accessible.focusable: true
                Accessible.onPressAction: page.session.startStop()
                Keys.onReturnPressed: page.session.startStop()
                Keys.onEnterPressed: page.session.startStop()
                Keys.onSpacePressed: page.session.startStop()
                Text {
                    anchors.centerIn: parent
                    text: page.session.startStopTitle
                    color: page.session.startStopRunning ? "white" : Theme.text
                    font.pixelSize: Theme.scaled(17)
                    font.bold: true
                }
                FocusRing { target: startStop }
                MouseArea { id: startArea; anchors.fill: parent; hoverEnabled: true; onClicked: page.session.startStop() }
                KeyTip { name: page.session.startStopTitle; keys: page.startStopKeys; hovered: startArea.containsMouse }
            }
        }
        HostSuggestions { id: suggestions; session: page.session; field: hostField; width: hostField.width }

        // The add-to-server box and its label; Space ticks it.
        Row {
            id: addToServerBox
            objectName: "addToServerBox"
            visible: page.session.addToServerVisible
            enabled: page.session.addToServerEnabled
            opacity: enabled ? 1.0 : 0.5
            spacing: 10
            activeFocusOnTab: visible
            KeyNavigation.tab: optionsDisclosure.visible ? optionsDisclosure.firstTabItem : page.startItem()
            Keys.onSpacePressed: page.session.toggleAddToServer()
            Accessible.role: Accessible.CheckBox
            Accessible.name: page.session.addToServerLabel
            Accessible.checkable: true
            Accessible.checked: page.session.addToServerChecked
            Accessible.focusable: true
            Accessible.onPressAction: page.session.toggleAddToServer()
            Accessible.onToggleAction: page.session.toggleAddToServer()
            Rectangle {
                width: 24; height: 24
                radius: 5
                color: page.session.addToServerChecked ? Theme.accentFill : Theme.card
                border.color: page.session.addToServerChecked ? Theme.accentFill : Theme.secondaryText
                Text {
                    anchors.centerIn: parent
                    visible: page.session.addToServerChecked
                    text: "\u2713"
                    color: "white"
                    font.pixelSize: 16   // drawn inside the box, as large as it
                    font.bold: true
                }
                FocusRing { target: addToServerBox }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: page.session.addToServerLabel
                color: Theme.text
                font.pixelSize: Theme.scaled(15)
            }
            TapHandler { onTapped: page.session.toggleAddToServer() }
        }

        Column {
            id: extra
            width: parent.width
            spacing: 10
        }

        OptionsDisclosure { id: optionsDisclosure; session: page.session; width: parent.width; nextTabItem: page.startItem() }

        Item {
            width: parent.width
            height: Theme.grown(32, 15)
            Text {
                id: resultTitle
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: page.session.resultLabel
                color: Theme.text
                font.pixelSize: Theme.scaled(15)
                font.bold: true
            }
            // How the last run went, told to a screen reader once the run has ended
            // (the transcript's lines are not read out as they come).
            Text {
                objectName: "runOutcome"
                anchors { left: resultTitle.right; leftMargin: 10; right: parent.right; rightMargin: 72
                          verticalCenter: parent.verticalCenter }
                visible: text !== ""
                text: page.session.outcome
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(13)
                elide: Text.ElideRight
                Accessible.role: Accessible.Notification
                Accessible.name: text
            }
            BusyIndicator {
                objectName: "runningIndicator"
                // Stop, in place of Start, already says that a run is going.
                Accessible.ignored: true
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
                activeFocusOnTab: visible
                KeyNavigation.tab: transcriptArea
                Keys.onReturnPressed: page.session.exportLog()
                Keys.onEnterPressed: page.session.exportLog()
                Keys.onSpacePressed: page.session.exportLog()
                Accessible.role: Accessible.Button
                Accessible.name: Strings.text("Transcript_Export_Key")
                Accessible.focusable: true
                Accessible.onPressAction: page.session.exportLog()
                FocusRing { target: exportButton }
                source: exportArea.pressed ? "qrc:/images/icon7_blue_share_c.svg" : "qrc:/images/icon7_gray_share.svg"
                sourceSize { width: 56; height: 56 }
                MouseArea { id: exportArea; anchors { fill: parent; margins: -8 } onClicked: page.session.exportLog() }
            }
        }
    }

    // Beside the host field's caption.
    HelpButton {
        anchors { right: parent.right; rightMargin: 16; top: bar.bottom; topMargin: 12 }
        z: 2
        tool: page.session.toolName
    }

    TranscriptArea {
        id: transcriptArea
        anchors { left: parent.left; right: parent.right; top: inputs.bottom; bottom: parent.bottom; margins: 16 }
        session: page.session
        // Then the tablet's toolbar, or the phone's Back.
        KeyNavigation.tab: AppShell.tablet ? page.nextTabItem : bar.leftButton
        KeyNavigation.backtab: page.beforeTranscript()
    }

    Connections {
        target: page.session
        function onKeyboardHideRequested() { page.endEditing() }
        function onShareRequested(file) { sharePanel.present(file) }
    }

    SharePanel { id: sharePanel }
}
