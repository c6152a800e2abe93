import QtQuick
import QtQuick.Window
import Ostrel

Window {
    id: window
    title: "Ostrel Pro"
    width: shell.tablet ? 1180 : 390
    height: shell.tablet ? 820 : 844
    minimumWidth: 320
    minimumHeight: 480
    color: Theme.background

    Loader {
        id: frame
        objectName: "frame"
        anchors.fill: parent
        sourceComponent: shell.tablet ? tabletFrame : phoneFrame
    }
    Component { id: phoneFrame; PhoneFrame {} }
    Component { id: tabletFrame; TabletFrame {} }

    ActionSheetLayer { anchors.fill: parent }
    AlertLayer { anchors.fill: parent }
}
