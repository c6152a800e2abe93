pragma Singleton
import QtQuick

// The app's colours. Text keeps 4.5:1 and controls and focus rings 3:1 against what is
// behind them (tests/gui/test_contrast.cpp checks every pair that is drawn).
QtObject {
    readonly property color text: "#3C3C3C"
    readonly property color secondaryText: "#5F5F66"
    // The outline that shows where a field or a box is.
    readonly property color controlBorder: "#8A8A8E"
    readonly property color background: "#F4F4F6"
    readonly property color card: "#FFFFFF"
    // A row the keyboard or the user has chosen, and the menu row last opened (top to bottom).
    readonly property color selectedRow: "#DDE7F7"
    readonly property color markedRowTop: "#E3EEFF"
    readonly property color markedRowBottom: "#CFE0FC"
    readonly property color separator: "#D9D9DE"
    readonly property color accent: "#1B5FCC"
    // The text of a choice that deletes something.
    readonly property color destructive: "#C4261B"
    readonly property color toolbar: "#1E293B"
    readonly property color toolbarActive: "#334155"
    // The tablet's toolbar lets the background picture show through.
    readonly property real toolbarOpacity: 0.85
    readonly property color toolbarText: "#CBD5E1"
    // The focus ring on the dark toolbar.
    readonly property color focusOnDark: "#93C5FD"
    // Behind text laid over the background picture.
    readonly property real scrimOpacity: 0.9
    readonly property color dim: "#99000000"
    readonly property int rowHeight: 60
    readonly property int barHeight: 52
    readonly property int menuWidth: 340
    readonly property string monoFont: "DejaVu Sans Mono"
}
