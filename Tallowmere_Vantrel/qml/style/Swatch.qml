import QtQuick
import Vantrel

// A labelled colour well for one colour setting.
Row {
    id: root
    property string hex: "#FFFFFF"
    property string name: ""
    signal edited(string hex)

    spacing: 8
    ColorWell {
        objectName: "well"
        anchors.verticalCenter: parent.verticalCenter
        hex: root.hex
        size: 28
        Accessible.name: root.name + ": " + root.hex
        onEdited: (hex) => root.edited(hex)
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        textFormat: Text.PlainText
        font: Theme.fontBody
        color: Theme.textSecondary
    }
}
