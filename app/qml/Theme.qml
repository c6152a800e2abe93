pragma Singleton
import QtQuick
import Ostrel

// The app's colours, light or dark as the desktop prefers, and its text sizes, which
// follow the desktop's font. Text keeps 4.5:1 and controls and focus rings 3:1 against
// what is behind them in both sets (tests/gui/test_contrast.cpp checks every pair that is
// drawn).
QtObject {
    readonly property bool dark: AppShell.dark
    readonly property color text: dark ? "#E6E6EA" : "#3C3C3C"
    readonly property color secondaryText: dark ? "#A8A8B0" : "#5F5F66"
    // The outline that shows where a field or a box is.
    readonly property color controlBorder: dark ? "#8E8E96" : "#8A8A8E"
    readonly property color background: dark ? "#18181A" : "#F4F4F6"
    readonly property color card: dark ? "#262628" : "#FFFFFF"
    // The title bar's.
    readonly property color bar: dark ? "#202022" : AppShell.barColor
    // A row or a button being pressed.
    readonly property color pressed: dark ? "#3A3A3E" : "#E2E2E6"
    // The face of the controls' own buttons (a drop-down's).
    readonly property color button: dark ? "#3A3A3E" : "#E0E0E0"
    // A row the keyboard or the user has chosen, and the menu row last opened (top to bottom).
    readonly property color selectedRow: dark ? "#1F3A60" : "#DDE7F7"
    readonly property color markedRowTop: dark ? "#22406B" : "#E3EEFF"
    readonly property color markedRowBottom: dark ? "#1D3557" : "#CFE0FC"
    readonly property color separator: dark ? "#3A3A3E" : "#D9D9DE"
    // Links, actions and focus rings.
    readonly property color accent: dark ? "#7AB0FF" : "#1B5FCC"
    // Behind white: a ticked box, a chosen button, a title-bar disc.
    readonly property color accentFill: dark ? "#2F6FE0" : "#1B5FCC"
    // Text that warns (a choice that deletes something, a value refused), and the face of a
    // delete action.
    readonly property color destructive: dark ? "#FF7B72" : "#C4261B"
    readonly property color destructiveFill: "#C4261B"
    readonly property color toolbar: "#1E293B"
    readonly property color toolbarActive: "#334155"
    // The tablet's toolbar lets the background picture show through.
    readonly property real toolbarOpacity: 0.85
    readonly property color toolbarText: "#CBD5E1"
    // A label a detail row singles out (a device's own name for itself).
    readonly property color emphasis: dark ? "#A0A0FF" : "#1A1AFF"
    // Panels laid over a screen, dark in both sets with white text: the host suggestions
    // under a field, a row of them chosen or pressed, and a run's progress (seen through).
    readonly property color panel: "#1E293B"
    readonly property real panelOpacity: 0.8
    readonly property color panelChosen: "#2563EB"
    readonly property color panelPressed: "#33FFFFFF"
    readonly property color progressPanel: Qt.rgba(panel.r, panel.g, panel.b, panelOpacity)
    // Over a page that takes no input while it works.
    readonly property color veil: dark ? "#66000000" : "#66FFFFFF"
    // The focus ring on the dark toolbar.
    readonly property color focusOnDark: "#93C5FD"
    // Behind text laid over the background picture.
    readonly property real scrimOpacity: 0.9
    readonly property color dim: "#99000000"
    // Rows (two lines of text) and bars grow with their text.
    readonly property int rowHeight: grown(60, 30)
    readonly property int barHeight: grown(52, 18)
    readonly property int menuWidth: 340
    readonly property string monoFont: "DejaVu Sans Mono"

    // A text size or a length drawn for the usual desktop font, grown with the desktop's.
    function scaled(drawn: int): int { return Math.round(drawn * AppShell.fontScale) }
    // The length of a box drawn `drawn` long around `text` pixels of text: it keeps its
    // margins and grows as much as the text does.
    function grown(drawn: int, text: int): int { return drawn + scaled(text) - text }
}
