import QtQuick
import Ostrel

// The title bar of a page: an opaque light bar with a centred title and an optional
// button on each side.
Rectangle {
    id: bar
    property string title
    property string leftText
    property string leftIcon
    property string leftName
    property string rightText
    property string rightIcon
    property string rightName
    property alias rightKeys: rightButton.keys
    readonly property alias leftButton: leftButton
    readonly property alias rightButton: rightButton
    // Where Tab goes from each button, when not in the window's order.
    property Item leftTabTarget: null
    property Item rightTabTarget: null
    property Item rightBacktabTarget: null
    signal leftClicked()
    signal rightClicked()

    height: Theme.barHeight
    color: Theme.bar

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.separator
    }

    BarButton {
        id: leftButton
        objectName: "navLeftButton"
        KeyNavigation.tab: bar.leftTabTarget
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        text: bar.leftText
        icon: bar.leftIcon
        name: bar.leftName
        onClicked: bar.leftClicked()
    }

    // Centred, and as wide as the wider button leaves free on both sides.
    Text {
        objectName: "navTitle"
        Accessible.role: Accessible.Heading
        Accessible.name: text
        anchors.centerIn: parent
        width: parent.width - 2 * (8 + Math.max(leftButton.visible ? leftButton.width : 0,
                                                rightButton.visible ? rightButton.width : 0) + 8)
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: bar.title
        textFormat: Text.PlainText
        color: Theme.text
        font.pixelSize: Theme.scaled(18)
        font.bold: true
        // A large desktop font: a long title gives up its growth before it is shortened.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 18
        elide: Text.ElideMiddle
    }

    BarButton {
        id: rightButton
        objectName: "navRightButton"
        KeyNavigation.tab: bar.rightTabTarget
        KeyNavigation.backtab: bar.rightBacktabTarget
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: bar.rightText
        icon: bar.rightIcon
        name: bar.rightName
        onClicked: bar.rightClicked()
    }
}
