import QtQuick
import QtQuick.Controls.Basic
import Ostrel

// A one-line field without autocorrection and with a clear button while it holds text.
TextField {
    id: field
    // The clear button emptied the field.
    signal cleared()

    height: Theme.grown(44, 16)
    font.pixelSize: Theme.scaled(17)
    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferLowercase
    rightPadding: clearButton.visible ? 36 : padding

    Text {
        id: clearButton
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        visible: field.enabled && field.text !== ""
        text: "\u2715"
        Accessible.role: Accessible.Button
        Accessible.name: Strings.text("Field_Clear_Key")
        Accessible.onPressAction: clearButton.clear()
        function clear() {
            field.clear()
            field.cleared()
        }
        color: Theme.secondaryText
        font.pixelSize: Theme.scaled(16)
        MouseArea {
            anchors { fill: parent; margins: -8 }
            onClicked: clearButton.clear()
        }
    }
}
