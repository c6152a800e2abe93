import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// The tool's options beyond the host, folded under one "Options" line that tells which
// are set; unfolded, one row per option of the tool's descriptor. A number or a text is
// taken when its field is left or Enter is pressed, an empty field meaning the default; a
// flag when it is ticked; a refused value stays in its field with the reason below.
// Tab goes from the line through the unfolded fields to nextTabItem, Shift+Tab back.
Column {
    id: disclosure
    objectName: "optionsDisclosure"
    required property ToolSession session
    property bool expanded: false
    readonly property ToolOptions options: session.options
    property Item nextTabItem: null
    readonly property Item firstTabItem: header
    // Where Shift+Tab from nextTabItem goes: the last field while they take the keyboard.
    readonly property Item lastTabItem: fieldsReachable ? inputAt(optionRows.count - 1) : header
    // Like the host, the options of a run are fixed while it goes on.
    readonly property bool fieldsReachable: expanded && session.hostEnabled && optionRows.count > 0
    visible: optionRows.count > 0
    spacing: 6

    function toggle() { expanded = !expanded }
    // The control of a row; the linter knows the rows only as Items.
    function inputAt(index) { return optionRows.itemAt(index).input } // qmllint disable
    // Tab (forward) or Shift+Tab from the field of a row.
    function tabFrom(index, forward) {
        const next = index + (forward ? 1 : -1)
        const target = next < 0 ? header : next >= optionRows.count ? nextTabItem : inputAt(next)
        target.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    Rectangle {
        id: header
        objectName: "optionsHeader"
        width: parent.width
        height: Theme.grown(36, 15)
        radius: 8
        color: headerArea.pressed ? Theme.pressed : "transparent"
        activeFocusOnTab: disclosure.visible
        KeyNavigation.tab: disclosure.fieldsReachable ? disclosure.inputAt(0) : disclosure.nextTabItem
        Keys.onSpacePressed: disclosure.toggle()
        Keys.onReturnPressed: disclosure.toggle()
        Keys.onEnterPressed: disclosure.toggle()
        Accessible.role: Accessible.Button
        // Read as "Options, collapsed"; the summary tells which are set.
        Accessible.name: Strings.text("Options_Title_Key") + ", "
                         + Strings.text(disclosure.expanded ? "Options_Expanded_Key" : "Options_Collapsed_Key")
        Accessible.description: disclosure.options.summary
        Accessible.focusable: true
        Accessible.onPressAction: disclosure.toggle()
        FocusRing { target: header }
        Text {
            id: headerTitle
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            text: (disclosure.expanded ? "\u25BE " : "\u25B8 ") + Strings.text("Options_Title_Key")
            color: Theme.accent
            font.pixelSize: Theme.scaled(15)
            font.bold: true
        }
        Text {
            anchors { left: headerTitle.right; leftMargin: 10; right: parent.right; verticalCenter: parent.verticalCenter }
            text: disclosure.options.summary
            color: Theme.secondaryText
            font.pixelSize: Theme.scaled(13)
            elide: Text.ElideRight
        }
        MouseArea { id: headerArea; anchors.fill: parent; onClicked: disclosure.toggle() }
    }

    Repeater {
        id: optionRows
        model: disclosure.options
        // Qt 6.4's linter cannot see this file's ids from inside a delegate; such lines turn its
        // unqualified check off.
        delegate: Item {
            id: optionRow
            required property int index
            required property string key
            required property string label
            required property bool isChoice
            required property string value
            required property string placeholder
            required property var choiceLabels
            required property int choiceIndex
            required property bool isFlag
            required property bool isNumber
            objectName: "option_" + optionRow.key
            // The row's one control (the linter takes the choice of three control types for a QObject).
            readonly property Item input: optionRow.isFlag ? flag : optionRow.isChoice ? choice : field // qmllint disable
            visible: disclosure.expanded // qmllint disable unqualified
            enabled: disclosure.session.hostEnabled // qmllint disable unqualified
            width: disclosure.width // qmllint disable unqualified
            height: visible ? Theme.grown(40, 15) : 0

            Text {
                id: rowLabel
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                width: parent.width * 0.5
                text: optionRow.label
                color: Theme.text
                font.pixelSize: Theme.scaled(15)
                elide: Text.ElideRight
            }
            TextField {
                id: field
                objectName: "optionField_" + optionRow.key
                Keys.onTabPressed: disclosure.tabFrom(optionRow.index, true) // qmllint disable unqualified
                Keys.onBacktabPressed: disclosure.tabFrom(optionRow.index, false) // qmllint disable unqualified
                visible: !optionRow.isChoice && !optionRow.isFlag
                anchors { left: rowLabel.right; right: parent.right; verticalCenter: parent.verticalCenter }
                height: Theme.grown(38, 15)
                font.pixelSize: Theme.scaled(15)
                text: optionRow.value
                placeholderText: optionRow.placeholder
                inputMethodHints: optionRow.isNumber ? Qt.ImhFormattedNumbersOnly : Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                Accessible.name: optionRow.label
                onEditingFinished: if (text !== optionRow.value) disclosure.options.choose(optionRow.index, text) // qmllint disable unqualified
            }
            CheckBox {
                id: flag
                objectName: "optionFlag_" + optionRow.key
                Keys.onTabPressed: disclosure.tabFrom(optionRow.index, true) // qmllint disable unqualified
                Keys.onBacktabPressed: disclosure.tabFrom(optionRow.index, false) // qmllint disable unqualified
                visible: optionRow.isFlag
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                checked: optionRow.value === "1"
                Accessible.name: optionRow.label
                onToggled: disclosure.options.tick(optionRow.index, checked) // qmllint disable unqualified
            }
            ComboBox {
                id: choice
                objectName: "optionChoice_" + optionRow.key
                Keys.onTabPressed: disclosure.tabFrom(optionRow.index, true) // qmllint disable unqualified
                Keys.onBacktabPressed: disclosure.tabFrom(optionRow.index, false) // qmllint disable unqualified
                visible: optionRow.isChoice
                anchors { left: rowLabel.right; right: parent.right; verticalCenter: parent.verticalCenter }
                height: Theme.grown(38, 15)
                font.pixelSize: Theme.scaled(15)
                model: optionRow.choiceLabels
                currentIndex: optionRow.choiceIndex
                Accessible.name: optionRow.label
                onActivated: (chosen) => disclosure.options.pick(optionRow.index, chosen) // qmllint disable unqualified
            }
        }
    }

    Text {
        objectName: "optionsRefusal"
        visible: disclosure.expanded && text !== ""
        width: parent.width
        text: disclosure.options.refusal
        color: Theme.destructive
        font.pixelSize: Theme.scaled(13)
        wrapMode: Text.Wrap
    }
}
