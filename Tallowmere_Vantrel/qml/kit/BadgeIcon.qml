import QtQuick
import Vantrel

// A square badge with a letter or a symbol; `ember` gives the accented look.
Rectangle {
    id: root
    property string letter: ""
    property string symbol: ""
    property real size: 28
    property bool ember: false

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    radius: size < 30 ? 6 : 8
    color: ember ? Theme.accentSoft : Theme.bgControl
    border.width: 1
    border.color: ember ? Theme.accentLine : Theme.lineStrong
    Accessible.ignored: true

    KitIcon {
        anchors.centerIn: parent
        visible: root.symbol !== ""
        symbol: root.symbol
        size: root.size * 0.45
        width: size
        height: size
        color: root.ember ? Theme.accentText : Theme.textSecondary
    }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: root.symbol === ""
        text: root.letter
        font.family: Theme.interFamily
        font.pixelSize: Math.max(1, Math.round(root.size * 0.36))
        font.weight: Font.Bold
        color: Theme.textPrimary
    }
}
