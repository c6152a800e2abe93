import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// Phone: one navigation stack with the tool menu at its root.
StackView {
    id: stack
    objectName: "phoneStack"
    focus: true

    initialItem: ToolMenuPage {
        phone: true
        onAboutRequested: shell.showPage("about")
        onSettingsRequested: shell.showPage("settings")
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
    // Escape stops the run on show, else goes back like the back button.
    function handleEscape() {
        const page = stack.currentItem
        if (!(page.stopRun && page.stopRun()))
            handleBack()
    }
    function handleBack() {
        if (stack.depth > 1)
            shell.goBack()
    }

    Component { id: aboutPage; AboutPage { onBackRequested: shell.goBack() } }
    Component { id: settingsPage; SettingsPage { onBackRequested: shell.goBack() } }

    Connections {
        target: shell
        function onScreenPushed(screen, view, animated) {
            stack.push(Qt.resolvedUrl("screens/" + screen + ".qml"), { session: view },
                       animated ? StackView.Transition : StackView.Immediate)
        }
        function onScreenPopped() { stack.pop() }
        function onPageRequested(page) { stack.openPage(page) }
    }
    Component.onCompleted: shell.restoreFrame()
}
