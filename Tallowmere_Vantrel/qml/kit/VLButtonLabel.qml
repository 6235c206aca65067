import QtQuick
import Vantrel

// An icon-and-title label: the icon at its own size, the title in the
// inherited font. Buttons and chips lay their labels out with it.
Row {
    id: root
    property string symbol: ""
    property string text: ""
    property real iconSize: 13
    property color color: Theme.textPrimary
    property font font: Theme.fontBodyMedium

    spacing: 6

    KitIcon {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.symbol !== ""
        symbol: root.symbol
        size: root.iconSize
        width: root.iconSize
        height: root.iconSize
        color: root.color
    }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        visible: root.text !== ""
        text: root.text
        font: root.font
        color: root.color
        wrapMode: Text.NoWrap
        maximumLineCount: 1
    }
}
