pragma Singleton
import QtQuick

QtObject {
    readonly property color text: Qt.rgba(60 / 255, 60 / 255, 60 / 255, 1)
    readonly property color secondaryText: "#8A8A8E"
    readonly property color background: "#F4F4F6"
    readonly property color card: "#FFFFFF"
    readonly property color separator: "#D9D9DE"
    readonly property color accent: "#1F6FEB"
    // The text of a choice that deletes something.
    readonly property color destructive: "#D92D20"
    readonly property color toolbar: "#1E293B"
    readonly property color toolbarActive: "#334155"
    readonly property color dim: "#80000000"
    readonly property int rowHeight: 60
    readonly property int barHeight: 52
    readonly property int menuWidth: 340
    readonly property string monoFont: "DejaVu Sans Mono"
}
