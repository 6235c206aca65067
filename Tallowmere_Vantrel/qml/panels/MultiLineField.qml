import QtQuick
import Vantrel

// A plain-text field that grows from `minLines` to `maxLines` lines; Return
// hands the text over instead of breaking the line.
FocusRing {
    id: root
    property alias text: edit.text
    property string placeholder: ""
    property int minLines: 1
    property int maxLines: 4
    property alias input: edit
    signal accepted()

    multiline: true
    focused: edit.activeFocus
    implicitWidth: 200
    readonly property real lineHeight: Math.ceil(metrics.height)
    implicitHeight: Math.min(Math.max(edit.contentHeight, minLines * lineHeight), maxLines * lineHeight)
                    + 2 * verticalPadding

    FontMetrics { id: metrics; font: Theme.fontBody }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: edit.contentHeight
        clip: true
        TextEdit {
            id: edit
            width: flick.width
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: Theme.fontBody
            color: Theme.textPrimary
            selectionColor: Theme.accentLine
            selectedTextColor: Theme.textPrimary
            activeFocusOnTab: true
            Keys.onReturnPressed: (event) => { root.accepted(); event.accepted = true }
            Keys.onEnterPressed: (event) => { root.accepted(); event.accepted = true }
            Text {
                anchors.fill: parent
                visible: edit.text === ""
                text: root.placeholder
                textFormat: Text.PlainText
                font: edit.font
                color: Theme.textMuted
                wrapMode: Text.Wrap
            }
        }
    }
}
