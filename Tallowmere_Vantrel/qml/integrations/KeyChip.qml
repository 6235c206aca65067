import QtQuick
import Vantrel

// A stored key as it may be shown: masked, in a small monospaced chip.
Rectangle {
    id: root
    objectName: "keyChip"
    property string text: ""

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 28
    radius: 6
    color: Theme.bgControl
    border.width: 1
    border.color: Theme.lineSubtle

    Text {
        id: label
        objectName: "keyChipText"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.text
        font.family: Theme.monoFamily
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.textPrimary
    }
}
