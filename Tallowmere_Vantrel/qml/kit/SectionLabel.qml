import QtQuick
import QtQuick.Layouts
import Vantrel

// The small caption above a group of rows.
Item {
    id: root
    property string text: ""

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 24
    Layout.fillWidth: true

    Text {
        textFormat: Text.PlainText
        id: label
        x: 10
        y: 18
        width: root.width - 20
        text: root.text
        font: Theme.fontCaption
        color: Theme.textMuted
        elide: Text.ElideRight
    }
}
