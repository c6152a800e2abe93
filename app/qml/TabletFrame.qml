import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Ostrel

// Tablet: a left toolbar, the menu with its own stack, and the detail area where tool
// screens open.
RowLayout {
    id: frame
    spacing: 0

    // Escape stops the run on show; the tablet has no back.
    Shortcut {
        sequence: "Escape"
        onActivated: {
            const page = detail.currentItem as ToolSessionPage
            if (page)
                page.stopRun()
        }
    }
    // Where Tab goes after a tool screen: back to the toolbar, the start of the window's order.
    function firstTool() { return tools.itemAt(0) }

    // Settings or About is on show in the detail area.
    property bool pageShown: false

    function openPage(name) {
        frame.pageShown = name === "about" || name === "settings"
        if (name === "menu") {
            menuStack.pop(null)
            detail.clear()
        } else if (name === "about") {
            detail.replace(null, aboutPage)
        } else if (name === "settings") {
            detail.replace(null, settingsPage)
        }
    }

    Rectangle {
        objectName: "tabletToolbar"
        Layout.fillHeight: true
        Layout.preferredWidth: Theme.grown(84, 48)   // as its longest label grows
        // The background picture shows through.
        color: Qt.rgba(Theme.toolbar.r, Theme.toolbar.g, Theme.toolbar.b, Theme.toolbarOpacity)

        Column {
            anchors { top: parent.top; topMargin: 18; horizontalCenter: parent.horizontalCenter }
            spacing: 10

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 44; height: 44
                source: "qrc:/images/app_icon.svg"
                sourceSize { width: 88; height: 88 }
            }
            Item { width: 1; height: 14 }

            Repeater {
                id: tools
                model: [
                    { name: "menu", icon: "tb_home", key: "Shell_Home_Key" },
                    { name: "settings", icon: "tb_settings", key: "Shell_Settings_Key" },
                    { name: "recommend", icon: "tb_recommend", key: "Shell_Recommend_Key" },
                    { name: "theme", icon: "tb_theme", key: "Theme_Button_Key" },
                    { name: "about", icon: "tb_about", key: "Shell_About_Key" }
                ]
                delegate: Rectangle {
                    id: tool
                    required property var modelData
                    objectName: "toolbar_" + tool.modelData.name
                    width: Theme.scaled(68); height: Theme.grown(64, 11)
                    radius: 12
                    color: area.pressed ? Theme.toolbarActive : "transparent"
                    activeFocusOnTab: true
                    Keys.onReturnPressed: tool.activate()
                    Keys.onEnterPressed: tool.activate()
                    Keys.onSpacePressed: tool.activate()
                    Accessible.role: Accessible.Button
                    Accessible.name: Strings.text(tool.modelData.key)
                    Accessible.focusable: true
                    Accessible.onPressAction: tool.activate()
                    function activate() { AppShell.showPage(tool.modelData.name) }
                    FocusRing { target: tool; ringColor: Theme.focusOnDark }
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            source: "qrc:/images/" + tool.modelData.icon + ".svg"
                            sourceSize { width: 28; height: 28 }
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Strings.text(tool.modelData.key)
                            color: Theme.toolbarText
                            font.pixelSize: Theme.scaled(11)
                        }
                    }
                    MouseArea { id: area; anchors.fill: parent; onClicked: tool.activate() }
                }
            }
        }
    }

    StackView {
        id: menuStack
        objectName: "menuStack"
        Layout.fillHeight: true
        // Narrow tablet windows keep most of their width for the detail area.
        Layout.preferredWidth: Math.min(Theme.menuWidth, frame.width * 0.4)
        initialItem: ToolMenuPage { phone: false; pageShown: frame.pageShown }
    }

    Rectangle { Layout.fillHeight: true; Layout.preferredWidth: 1; color: Theme.separator }

    Item {
        Layout.fillHeight: true
        Layout.fillWidth: true

        // The background picture shows through the empty detail area.
        Rectangle { anchors.fill: parent; color: Theme.background; opacity: detail.depth === 0 ? 0 : 0.9 }

        // The empty detail area; its text lies on a scrim over the picture.
        Rectangle {
            objectName: "emptyDetailScrim"
            anchors { fill: emptyDetail; margins: -20 }
            visible: emptyDetail.visible
            radius: 14
            color: Theme.card
            opacity: Theme.scrimOpacity
        }
        Column {
            id: emptyDetail
            anchors.centerIn: parent
            spacing: 14
            visible: detail.depth === 0
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 120; height: 120
                opacity: 0.35
                source: "qrc:/images/app_icon.svg"
                sourceSize { width: 240; height: 240 }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Strings.text("Shell_Empty_Detail_Key")
                color: Theme.secondaryText
                font.pixelSize: Theme.scaled(17)
            }
        }

        StackView {
            id: detail
            objectName: "detailStack"
            anchors.fill: parent
        }
    }

    ThemePanel {}

    Component { id: aboutPage; AboutPage { showBack: false } }
    Component { id: settingsPage; SettingsPage { showBack: false } }

    Connections {
        target: AppShell
        function onScreenPushed(screen, view, animated) {
            menuStack.push(Qt.resolvedUrl("screens/" + screen + ".qml"), { session: view },
                           animated ? StackView.Transition : StackView.Immediate)
        }
        function onDetailShown(screen, view) {
            frame.pageShown = false
            if (screen === "")
                detail.clear()
            else
                detail.replace(null, Qt.resolvedUrl("screens/" + screen + ".qml"),
                               { session: view, nextTabItem: frame.firstTool() },
                               StackView.Immediate)
        }
        function onDetailPushed(screen, view) {
            detail.push(Qt.resolvedUrl("screens/" + screen + ".qml"), { session: view, nextTabItem: frame.firstTool() },
                        StackView.Immediate)
        }
        function onDetailPopped() { detail.pop(StackView.Immediate) }
        function onScreenPopped() { menuStack.pop() }
        function onPageRequested(page) { frame.openPage(page) }
    }
    Component.onCompleted: AppShell.restoreFrame()
}
