import QtQuick
import Ostrel

// The app's name, version and build, and what it does.
Item {
    id: page
    property bool showBack: true
    signal backRequested()

    Rectangle { anchors.fill: parent; color: Theme.background }

    NavBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: Strings.text("Shell_About_Key")
        leftText: page.showBack ? "\u2039 " + Strings.text("Shell_Back_Key") : ""
        onLeftClicked: page.backRequested()
    }

    Column {
        objectName: "aboutContent"
        anchors { top: bar.bottom; topMargin: 48; horizontalCenter: parent.horizontalCenter }
        width: Math.min(parent.width - 48, 460)
        spacing: 14

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 112; height: 112
            source: "qrc:/images/app_icon.svg"
            sourceSize { width: 224; height: 224 }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ostrel Pro"
            color: Theme.text
            font.pixelSize: 26
            font.bold: true
        }
        Text {
            objectName: "aboutVersion"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Strings.text("About_Version_Key").arg(AppShell.version).arg(AppShell.build)
            color: Theme.secondaryText
            font.pixelSize: 15
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: Strings.text("About_Description_Key")
            color: Theme.text
            font.pixelSize: 16
            lineHeight: 1.2
        }
    }
}
