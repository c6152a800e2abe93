import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The transcript of a tool page: rows of text in a list that only lays out what is on
// screen. A mouse drag selects across rows, Ctrl+A selects it all, Ctrl+C and the
// context menu copy; touch drags scroll. It reports the reader's position to the
// session for its scroll rule.
FocusScope {
    id: area
    objectName: "transcriptArea"
    property ToolSession session
    readonly property TranscriptModel transcript: area.session.transcript
    activeFocusOnTab: true
    // The text's size: 10 points, which the desktop's font resolution scales, times the
    // reader's zoom.
    readonly property real textPointSize: 10 * Settings.transcriptZoom / 100
    Accessible.role: Accessible.Document
    Accessible.name: area.session.resultLabel
    Accessible.focusable: true

    function selectAll() {
        if (area.session.transcriptSelectable)
            area.transcript.selectAll()
    }

    // Zoom keys work wherever the keyboard is on the page.
    Shortcut { sequences: ["Ctrl++", "Ctrl+="]; enabled: area.visible; onActivated: Settings.zoomTranscript(1) }
    Shortcut { sequence: "Ctrl+-"; enabled: area.visible; onActivated: Settings.zoomTranscript(-1) }
    Shortcut { sequence: "Ctrl+0"; enabled: area.visible; onActivated: Settings.zoomTranscript(0) }

    HoverHandler { id: hover }
    KeyTip { name: Strings.text("Transcript_Zoom_Key"); keys: "Ctrl +/\u2212"; hovered: hover.hovered }

    Keys.onPressed: event => {
        if (event.matches(StandardKey.SelectAll)) {
            area.selectAll()
            event.accepted = true
        } else if (event.matches(StandardKey.Copy)) {
            area.transcript.copySelection()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.card
        border.color: area.activeFocus ? Theme.accent : Theme.separator
    }

    ListView {
        id: transcriptView
        objectName: "transcriptView"
        anchors { fill: parent; margins: 8 }
        clip: true
        model: area.transcript
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { id: scrollBar }
        // 120 points of empty space below the text. Qt 6.4's linter cannot see this file's
        // ids from inside a delegate; the line turns its unqualified check off.
        footer: Item { width: 1; height: transcriptView.footerSpace } // qmllint disable unqualified
        readonly property int footerSpace: 120

        delegate: TextEdit {
            required property string display
            required property int selectionFrom
            required property int selectionTo
            width: ListView.view.width
            text: display
            readOnly: true
            Accessible.role: Accessible.StaticText
            Accessible.name: display
            activeFocusOnPress: false
            persistentSelection: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            color: Theme.text
            selectionColor: Theme.accentFill
            selectedTextColor: "white"
            font.family: Theme.monoFont
            font.pointSize: area.textPointSize // qmllint disable unqualified

            function showSelection() {
                if (selectionFrom < 0)
                    deselect()
                else
                    select(selectionFrom, selectionTo)
            }
            onSelectionFromChanged: showSelection()
            onSelectionToChanged: showSelection()
            onDisplayChanged: showSelection()
            Component.onCompleted: showSelection()
        }
    }

    // Mouse selection over the rows; touch and the wheel go on to the list.
    MouseArea {
        id: selector
        objectName: "transcriptSelector"
        anchors.fill: transcriptView
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.IBeamCursor
        property int anchorRow: -1
        property int anchorColumn: 0

        // The row and character under a point of this area; past the text, its end.
        function positionAt(x, y) {
            const count = transcriptView.count
            if (count === 0)
                return null
            const contentY = y + transcriptView.contentY
            let row = transcriptView.indexAt(1, contentY)
            if (row < 0)
                return contentY < transcriptView.originY ? { row: 0, column: 0 }
                                                         : { row: count - 1, column: 1 << 30 }
            const line = transcriptView.itemAtIndex(row)
            const local = line.mapFromItem(selector, x, y)
            return { row: row, column: line.positionAt(local.x, local.y) }
        }

        onPressed: mouse => {
            if (mouse.source !== Qt.MouseEventNotSynthesized) {
                mouse.accepted = false
                return
            }
            area.forceActiveFocus()
            if (mouse.button === Qt.RightButton) {
                contextMenu.popup()
                return
            }
            const at = area.session.transcriptSelectable ? positionAt(mouse.x, mouse.y) : null
            anchorRow = at ? at.row : -1
            anchorColumn = at ? at.column : 0
            area.transcript.clearSelection()
        }
        onPositionChanged: mouse => {
            if (!(mouse.buttons & Qt.LeftButton) || anchorRow < 0)
                return
            const at = positionAt(mouse.x, Math.max(0, Math.min(mouse.y, height)))
            if (at)
                area.transcript.select(anchorRow, anchorColumn, at.row, at.column)
        }
        onReleased: anchorRow = -1
        onWheel: wheel => wheel.accepted = false
    }

    Menu {
        id: contextMenu
        objectName: "transcriptMenu"
        MenuItem {
            objectName: "transcriptMenuCopy"
            text: Strings.text("Transcript_Copy_Key")
            enabled: area.transcript.hasSelection
            onTriggered: area.transcript.copySelection()
        }
        MenuItem {
            objectName: "transcriptMenuSelectAll"
            text: Strings.text("Transcript_Select_All_Key")
            enabled: area.session.transcriptSelectable && transcriptView.count > 0
            onTriggered: area.selectAll()
        }
    }

    // The height of the text: the empty space below it is not part of the content.
    readonly property real textHeight: Math.max(0, transcriptView.contentHeight - transcriptView.footerSpace)
    readonly property real scrollOffset: transcriptView.contentY - transcriptView.originY
    // How far the last line is below the bottom of the view.
    function distanceFromEnd() { return area.textHeight - (transcriptView.height + area.scrollOffset) }
    function showLastLine() {
        transcriptView.positionViewAtIndex(transcriptView.count - 1, ListView.End)
        area.session.followsTail = true
    }
    // The session remembers whether the view follows the newest line, so a page built
    // anew (the window switched layouts) picks it up; the reader's own scrolling sets it.
    // While it follows, a new size or new wrapping of the lines keeps the last line in view.
    function keepTail() {
        if (area.session && area.session.followsTail && !transcriptView.moving && transcriptView.count > 0)
            area.showLastLine()
    }
    function readerMoved() {
        area.session.followsTail = area.distanceFromEnd() < 50
    }
    Connections {
        target: transcriptView
        function onContentYChanged() {
            if (transcriptView.moving || scrollBar.pressed)
                area.readerMoved()
        }
        function onMovementEnded() { area.readerMoved() }
        function onHeightChanged() { Qt.callLater(area.keepTail) } // qmllint disable type
        function onContentHeightChanged() { Qt.callLater(area.keepTail) } // qmllint disable type
    }
    Component.onCompleted: Qt.callLater(area.keepTail) // qmllint disable type

    // The reader's position, as the session's scroll rule reads it.
    Binding { target: area.session; property: "visibleHeight"; value: transcriptView.height }
    Binding { target: area.session; property: "scrollOffset"; value: area.scrollOffset }
    Binding { target: area.session; property: "contentHeight"; value: area.textHeight }
    Binding { target: area.session; property: "dragging"; value: transcriptView.dragging }

    Connections {
        target: area.session
        // A new run follows its lines; a stored log is read from its top.
        function onTranscriptReset() {
            transcriptView.positionViewAtBeginning()
            area.session.followsTail = transcriptView.count === 0
        }
        function onGeometryNeeded() { transcriptView.forceLayout() }
        // The last character at the bottom of the view.
        function onScrollToEndRequested() { area.showLastLine() }
    }
}
