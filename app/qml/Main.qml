import QtQuick
import QtQuick.Window
import Ostrel

// The window: the phone or the tablet frame, chosen by the window's width (or forced),
// under the modal layers. Each frame answers Escape and the back keys itself (the alert
// and the sheets take Escape for themselves while they are up).
Window {
    id: window
    title: "Ostrel Pro"
    minimumWidth: AppShell.minimumWidth
    // Never taller than the screen: a larger minimum would push the bottom edge off it.
    minimumHeight: Math.min(480, Screen.desktopAvailableHeight)
    color: Theme.background
    // The controls' own colours are the app's, whatever the desktop's palette.
    palette {
        base: Theme.card
        text: Theme.text
        windowText: Theme.text
        buttonText: Theme.text
        placeholderText: Theme.secondaryText
        mid: Theme.controlBorder
        highlight: Theme.accentFill
        button: Theme.button
        window: Theme.card
        highlightedText: "white"
    }

    ThemeBackground { anchors.fill: parent; visible: AppShell.tablet }

    Loader {
        id: frame
        objectName: "frame"
        anchors.fill: parent
        focus: true
        sourceComponent: AppShell.tablet ? tabletFrame : phoneFrame
    }
    Component { id: phoneFrame; PhoneFrame {} }
    Component { id: tabletFrame; TabletFrame {} }

    Banner {}
    Toast { id: toast }
    Connections { target: Share; function onNoticed(text) { toast.show(text) } }

    HelpPage {}
    ActionSheetLayer {}
    AlertLayer {}
}
