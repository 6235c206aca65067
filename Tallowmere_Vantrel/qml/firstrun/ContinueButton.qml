import QtQuick
import Vantrel

// The forward button of a first-run page: its text, then an arrow.
VLButton {
    id: root
    objectName: "continueButton"
    kind: "primary"
    size: "lg"
    text: "Continue"

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.text
                font: Theme.inter(root.metrics.fontSize, Font.Medium)
                color: root.foreground
            }
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "arrow.right"
                size: root.metrics.iconSize
                width: size
                height: size
                color: root.foreground
            }
        }
    }
}
