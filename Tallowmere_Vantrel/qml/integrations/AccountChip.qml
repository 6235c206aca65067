import QtQuick
import Vantrel

// One social account a publishing key reaches: its platform's symbol and
// name, the name in the error colour when the service reports a problem,
// which the tooltip then gives.
Rectangle {
    id: root
    objectName: "accountChip"

    property string symbol: ""
    property string name: ""
    property bool healthy: true
    property string tooltip: ""

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 26
    radius: height / 2
    color: Theme.bgControl
    border.width: 1
    border.color: Theme.lineSubtle

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.symbol
            size: 11
            width: 11
            height: 11
            color: Theme.textPrimary
        }
        Text {
            objectName: "accountName"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.name
            font: Theme.fontSmall
            color: root.healthy ? Theme.textSecondary : Theme.danger
        }
    }
    HoverHandler { id: hover }
    PlainToolTip {
        text: root.tooltip
        shown: hover.hovered
    }
}
