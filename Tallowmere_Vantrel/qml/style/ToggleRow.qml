import QtQuick
import QtQuick.Layouts
import Vantrel

// A titled switch; the owner keeps the value and writes back what `set` hands it.
RowLayout {
    id: root
    property string title: ""
    property bool isOn: false
    signal toggled(bool on)

    spacing: 10
    Layout.fillWidth: true
    Text {
        text: root.title
        textFormat: Text.PlainText
        font: Theme.fontBody
        color: Theme.textPrimary
        Layout.fillWidth: true
        elide: Text.ElideRight
    }
    SwitchKnob {
        objectName: "switch"
        on: root.isOn
        Accessible.name: root.title
        onToggle: root.toggled(!root.isOn)
    }
}
