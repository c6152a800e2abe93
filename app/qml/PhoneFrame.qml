import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// Phone: one navigation stack with the tool menu at its root.
StackView {
    id: stack
    objectName: "phoneStack"

    initialItem: ToolMenuPage {
        phone: true
        onAboutRequested: stack.openPage("about")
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

    Component { id: aboutPage; AboutPage { onBackRequested: stack.pop() } }
    Component { id: settingsPage; SettingsPage { onBackRequested: stack.pop() } }

    Connections {
        target: shell
        function onScreenPushed(screen, view) {
            stack.push(Qt.resolvedUrl("screens/" + screen + ".qml"), { session: view })
        }
        function onScreenPopped() { stack.pop() }
        function onPageRequested(page) { stack.openPage(page) }
    }
}
