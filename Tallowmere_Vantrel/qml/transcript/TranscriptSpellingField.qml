import QtQuick
import Vantrel

// The inline field that respells one word: Return saves, Tab saves and moves
// to the next word of the clip, Esc cancels, a click elsewhere saves.
Item {
    id: root
    objectName: "spellingField"
    property QtObject column: null
    implicitWidth: Math.max(28, measure.implicitWidth + 8 + 6) + 2
    implicitHeight: 22

    Text {
        id: measure
        visible: false
        text: root.column && root.column.draft !== "" ? root.column.draft : " "
        textFormat: Text.PlainText
        font: Theme.fontBody
    }
    Rectangle {
        width: parent.width - 2
        height: 22
        radius: 4
        color: Theme.bgControl
        border.width: 1
        border.color: Theme.accent
        TextInput {
            id: input
            objectName: "spellingInput"
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            verticalAlignment: TextInput.AlignVCenter
            font: Theme.fontBody
            color: Theme.textPrimary
            selectionColor: Theme.accentLine
            clip: true
            text: root.column ? root.column.draft : ""
            onTextEdited: if (root.column) root.column.draft = text
            Accessible.name: "Spelling"
            Keys.onReturnPressed: root.column.commitSpelling(false)
            Keys.onEnterPressed: root.column.commitSpelling(false)
            Keys.onTabPressed: (event) => {
                event.accepted = true
                root.column.commitSpelling(true)
            }
            Keys.onEscapePressed: root.column.cancelSpelling()
            onActiveFocusChanged: if (root.column) root.column.draftFocusChanged(activeFocus)
        }
    }
    Component.onCompleted: Qt.callLater(() => input.forceActiveFocus())
}
