import QtQuick
import Vantrel

// A single-line field in the application's look; mono and small variants,
// and an invalid state that draws the error border.
FocusRing {
    id: root
    property alias text: input.text
    property string placeholder: ""
    property bool mono: false
    property alias input: input
    signal accepted()
    signal textEdited()

    focused: input.activeFocus
    implicitWidth: 200

    TextInput {
        id: input
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        font: root.mono ? Theme.fontMono : root.small ? Theme.fontSmall : Theme.fontBody
        color: Theme.textPrimary
        selectionColor: Theme.accentLine
        selectedTextColor: Theme.textPrimary
        clip: true
        activeFocusOnTab: true
        onAccepted: root.accepted()
        onTextEdited: root.textEdited()
        Accessible.role: Accessible.EditableText
        Accessible.name: root.placeholder

        Text {
            textFormat: Text.PlainText
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: input.text === ""
            text: root.placeholder
            font: input.font
            color: Theme.textMuted
            elide: Text.ElideRight
        }
    }
}
