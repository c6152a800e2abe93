import QtQuick
import Ostrel

// The title bar of a page: an opaque light bar with a centred title and an optional
// button on each side.
Rectangle {
    id: bar
    property string title
    property string leftText
    property url leftIcon
    property string rightText
    property url rightIcon
    signal leftClicked()
    signal rightClicked()

    height: Theme.barHeight
    color: shell.barColor

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.separator
    }

    BarButton {
        objectName: "navLeftButton"
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        text: bar.leftText
        icon: bar.leftIcon
        onClicked: bar.leftClicked()
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 200
        horizontalAlignment: Text.AlignHCenter
        text: bar.title
        color: Theme.text
        font.pixelSize: 18
        font.bold: true
        elide: Text.ElideMiddle
    }

    BarButton {
        objectName: "navRightButton"
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: bar.rightText
        icon: bar.rightIcon
        onClicked: bar.rightClicked()
    }
}
