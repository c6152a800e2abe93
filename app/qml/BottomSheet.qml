import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Ostrel

// A choice of actions rising from the bottom, with its cancel button apart. Modal:
// nothing below reacts; a click on the dimmed area or Escape cancels.
Popup {
    id: sheet
    property string title
    property var choices: []
    property string cancelText
    // Object names of the choices; "sheetButton1"… when not given.
    property var choiceNames: []
    property string cancelName: "sheetCancel"
    property string layerName
    // index 0 is the cancel button, 1… the choices.
    signal chosen(int index)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: Math.min(parent.width - 20, 420)
    x: (parent.width - width) / 2
    y: parent.height - height - 12
    T.Overlay.modal: Rectangle { color: Theme.dim }
    background: null
    FocusReturn { popup: sheet }

    contentItem: Column {
        objectName: sheet.layerName
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title
        spacing: 8

        Rectangle {
            width: parent.width
            height: childrenRect.height
            radius: 14
            color: Theme.card
            Column {
                width: parent.width
                Text {
                    width: parent.width
                    height: 44
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: sheet.title
                    color: Theme.secondaryText
                    font.pixelSize: Theme.scaled(13)
                    elide: Text.ElideMiddle
                }
                // Qt 6.4's linter cannot see this file's ids from inside a delegate; such
                // lines turn its unqualified check off.
                Repeater {
                    model: sheet.choices
                    delegate: SheetButton {
                        required property int index
                        required property string modelData
                        objectName: sheet.choiceNames.length > index ? sheet.choiceNames[index] : "sheetButton" + (index + 1) // qmllint disable unqualified
                        width: parent.width
                        text: modelData
                        onClicked: sheet.chosen(index + 1) // qmllint disable unqualified
                    }
                }
            }
        }

        SheetButton {
            objectName: sheet.cancelName
            width: parent.width
            radius: 14
            color: pressed ? Theme.pressed : Theme.card
            text: sheet.cancelText
            font.bold: true
            onClicked: sheet.chosen(0)
        }
    }
}
