import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The multi-line editor of every long text: takes its text in, sends each
// change out through `edited`, and is at least `minHeight` tall.
Rectangle {
    id: root
    property string text: ""
    property real minHeight: 96
    signal edited(string text)

    Layout.fillWidth: true
    implicitHeight: Math.max(minHeight, area.implicitHeight + 16)
    radius: 8
    color: Theme.bgControl
    border.width: 1
    border.color: Theme.lineHover

    TextArea {
        id: area
        objectName: "editorArea"
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        padding: 0
        background: null
        text: root.text
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        font: Theme.fontBody
        color: Theme.textPrimary
        selectionColor: Theme.accentLine
        selectedTextColor: Theme.textPrimary
        onTextChanged: if (text !== root.text) root.edited(text)
    }
}
