import QtQuick
import Vantrel

// The face of a select: optional symbol, the chosen title and a chevron.
Rectangle {
    id: root
    property string text: ""
    property string symbol: ""
    property bool small: false

    implicitWidth: 10 + (symbol !== "" ? 13 + 6 : 0) + title.implicitWidth + 6 + 6 + 10 + 9
    implicitHeight: small ? 28 : 32
    height: implicitHeight
    radius: small ? 6 : 8
    color: Theme.bgControl
    border.width: 1
    border.color: Theme.lineHover

    KitIcon {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: root.symbol !== ""
        symbol: root.symbol
        size: 13
        width: 13
        height: 13
        color: Theme.textSecondary
    }
    Text {
        textFormat: Text.PlainText
        id: title
        x: icon.visible ? icon.x + 13 + 6 : 10
        width: Math.max(0, chevron.x - 6 - x)
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: root.small ? Theme.fontSmall : Theme.fontBody
        color: Theme.textPrimary
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    KitIcon {
        id: chevron
        x: root.width - 9 - 10
        anchors.verticalCenter: parent.verticalCenter
        symbol: "chevron.up.chevron.down"
        size: 10
        width: 10
        height: 10
        color: Theme.textMuted
    }
}
