import QtQuick
import QtQuick.Layouts
import Vantrel

// A section heading with an optional explanatory line.
Item {
    id: root
    property string title: ""
    property string detail: ""

    implicitWidth: Math.max(heading.implicitWidth, explanation.implicitWidth)
    implicitHeight: column.implicitHeight + 8
    Layout.fillWidth: true

    Column {
        id: column
        width: root.width
        spacing: 4
        Text {
            textFormat: Text.PlainText
            id: heading
            width: parent.width
            text: root.title
            font.family: Theme.interFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.letterSpacing: -0.16
            color: Theme.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            id: explanation
            width: parent.width
            visible: root.detail !== ""
            text: root.detail
            font: Theme.fontBody
            color: Theme.textMuted
            wrapMode: Text.Wrap
        }
    }
}
