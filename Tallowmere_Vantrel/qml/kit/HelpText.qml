import QtQuick
import Vantrel

// The help or notice line under a field: normal, ok, error or warning.
Item {
    id: root
    property string text: ""
    property string kind: "normal"

    readonly property var kinds: ({ normal: Theme.textMuted, ok: Theme.ok, error: Theme.danger, warning: Theme.warn })

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 6

    Text {
        textFormat: Text.PlainText
        id: label
        y: 6
        width: root.width
        text: root.text
        font: Theme.fontSmall
        color: root.kinds[root.kind] || Theme.textMuted
        wrapMode: Text.Wrap
    }
}
