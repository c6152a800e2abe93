import QtQuick
import Ostrel

// The drop-down banner over either frame: the monitored address and what happened to
// it, for as long as the banner says; touches go through to what is below.
Rectangle {
    id: bannerView
    objectName: "banner"
    readonly property bool shown: BannerModel.shown
    anchors { left: parent.left; right: parent.right; margins: 8 }
    y: shown ? 8 : -height - 8
    height: bannerColumn.implicitHeight + 20
    radius: 10
    color: "#F01E293B"
    z: 20
    visible: y > -height - 8
    Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Column {
        id: bannerColumn
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 14 }
        spacing: 2
        Text {
            objectName: "bannerText"
            width: parent.width
            text: BannerModel.text
            color: "white"
            font.pixelSize: Theme.scaled(15)
            font.bold: true
            elide: Text.ElideMiddle
        }
        Text {
            objectName: "bannerDetail"
            width: parent.width
            text: BannerModel.detail
            color: "#E2E8F0"
            font.pixelSize: Theme.scaled(14)
            wrapMode: Text.WordWrap
        }
    }
}
