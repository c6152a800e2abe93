import QtQuick
import QtQuick.Window
import Ostrel

// The window: the phone or the tablet frame, chosen by the window's width (or forced),
// under the modal layers. Escape stops the run on show or goes back on the phone, and
// so do Alt+Left and the mouse's back button (the alert and the sheets take Escape
// for themselves while they are up).
Window {
    id: window
    title: "Ostrel Pro"
    minimumWidth: shell.minimumWidth
    minimumHeight: 480
    color: Theme.background

    ThemeBackground { anchors.fill: parent; visible: shell.tablet }

    Loader {
        id: frame
        objectName: "frame"
        anchors.fill: parent
        focus: true
        sourceComponent: shell.tablet ? tabletFrame : phoneFrame
    }
    Component { id: phoneFrame; PhoneFrame {} }
    Component { id: tabletFrame; TabletFrame {} }

    Shortcut { sequence: "Escape"; onActivated: frame.item.handleEscape() }
    Shortcut { sequences: ["Alt+Left", "Back"]; onActivated: frame.item.handleBack() }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: frame.item.handleBack()
    }

    Banner {}
    Toast { id: toast }
    Connections { target: share; function onNoticed(text) { toast.show(text) } }

    ActionSheetLayer {}
    AlertLayer {}
}
