import QtQuick
import QtQuick.Layouts
import Vantrel

// A page's large title, an optional subtitle and controls at the trailing end,
// lined up on the bottom of the title block. The subtitle wraps: it often says
// something the user needs whole (where keys are kept).
Item {
    id: root
    property string title: ""
    property string subtitle: ""
    property alias trailing: trailingRow.data

    // The title sets the width asked for; a long subtitle wraps rather than widening the page.
    implicitWidth: titleText.implicitWidth + 16 + trailingRow.implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, trailingRow.implicitHeight) + 24
    Layout.fillWidth: true

    Column {
        id: texts
        width: Math.max(0, trailingRow.x - 16)
        y: root.height - 24 - height
        spacing: 4
        Text {
            id: titleText
            textFormat: Text.PlainText
            width: parent.width
            text: root.title
            font.family: Theme.interFamily
            font.pixelSize: 24
            font.weight: Font.DemiBold
            font.letterSpacing: -0.5
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
        Text {
            objectName: "pageSubtitle"
            textFormat: Text.PlainText
            width: parent.width
            visible: root.subtitle !== ""
            text: root.subtitle
            font: Theme.fontBody
            color: Theme.textMuted
            wrapMode: Text.Wrap
        }
    }
    Row {
        id: trailingRow
        x: root.width - width
        y: root.height - 24 - height
        spacing: 8
    }
}
