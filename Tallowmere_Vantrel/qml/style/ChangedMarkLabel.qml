import QtQuick
import Vantrel

// The mark of a setting that differs from its base: a dot, the host's word
// and an underlined "Reset" that puts the setting back.
Row {
    id: root
    property string text: ""
    signal reset()

    spacing: 5
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6
        radius: 3
        color: Theme.accent
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font: Theme.inter(11, Font.Medium)
        color: Theme.accentText
    }
    Text {
        objectName: "resetLink"
        anchors.verticalCenter: parent.verticalCenter
        text: "Reset"
        textFormat: Text.PlainText
        font.family: Theme.interFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.underline: true
        color: Theme.textSecondary
        Accessible.role: Accessible.Button
        Accessible.name: text
        TapHandler { onTapped: root.reset() }
    }
}
