import QtQuick
import Vantrel

// A small dark chip laid over pictures: an optional symbol and a text.
Rectangle {
    id: root
    property string symbol: ""
    property string text: ""
    property bool mono: false

    implicitWidth: row.implicitWidth + 12
    implicitHeight: 20
    width: implicitWidth
    height: implicitHeight
    radius: 4
    color: Theme.scrim

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbol !== ""
            symbol: root.symbol
            size: 10
            width: 10
            height: 10
            color: Theme.textSecondary
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.mono ? Theme.fontMonoSmall : Theme.fontCaption
            color: Theme.textPrimary
        }
    }
}
