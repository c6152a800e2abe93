import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// Phone: one navigation stack with the tool menu at its root. Escape stops the run on
// show or goes back, and so do Alt+Left and the mouse's back button.
StackView {
    id: stack
    objectName: "phoneStack"
    focus: true

    initialItem: ToolMenuPage {
        phone: true
        onAboutRequested: AppShell.showPage("about")
        onSettingsRequested: AppShell.showPage("settings")
    }

    function openPage(name) {
        if (name === "menu") {
            stack.pop(null)
        } else if (name === "about") {
            stack.push(aboutPage)
        } else if (name === "settings") {
            stack.push(settingsPage)
        }
    }
    function handleEscape() {
        const page = stack.currentItem as ToolSessionPage
        if (!(page && page.stopRun()))
            stack.handleBack()
    }
    function handleBack() {
        if (stack.depth > 1)
            AppShell.goBack()
    }
    Shortcut { sequence: "Escape"; onActivated: stack.handleEscape() }
    Shortcut { sequences: ["Alt+Left", "Back"]; onActivated: stack.handleBack() }
    // Over the pages; it takes the back button only.
    MouseArea {
        anchors.fill: parent
        z: 1
        acceptedButtons: Qt.BackButton
        onClicked: stack.handleBack()
    }

    Component { id: aboutPage; AboutPage { onBackRequested: AppShell.goBack() } }
    Component { id: settingsPage; SettingsPage { onBackRequested: AppShell.goBack() } }

    Connections {
        target: AppShell
        function onScreenPushed(screen, view, animated) {
            stack.push(Qt.resolvedUrl("screens/" + screen + ".qml"), { session: view },
                       animated ? StackView.Transition : StackView.Immediate)
        }
        function onScreenPopped() { stack.pop() }
        function onPageRequested(page) { stack.openPage(page) }
    }
    Component.onCompleted: AppShell.restoreFrame()
}
