import QtQuick
import Ostrel

// A short notice near the bottom of the window that goes away by itself.
Rectangle {
    id: toast
    objectName: "toast"
    property alias text: label.text
    function show(message) {
        label.text = message
        visible = true
        hideTimer.restart()
    }

    visible: false
    anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 40 }
    width: Math.min(label.implicitWidth + 40, parent.width - 40)
    height: label.implicitHeight + 20
    radius: height / 2
    color: "#E61E293B"
    z: 10

    Text {
        id: label
        objectName: "toastText"
        anchors.centerIn: parent
        width: parent.width - 40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: "white"
        font.pixelSize: Theme.scaled(15)
    }
    Timer { id: hideTimer; interval: 2500; onTriggered: toast.visible = false }
}
