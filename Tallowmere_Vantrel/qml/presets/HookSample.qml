import QtQuick
import Vantrel

// A hook line drawn in a hook style (bar, card or plain), scaled.
Item {
    id: root
    property var hook: ({})
    property string text: ""
    property real scale: 1

    readonly property string look: hook.template || "bar"
    implicitHeight: line.implicitHeight + (look === "plain" ? 0 : 12 * scale)

    Rectangle {
        objectName: "hookBox"
        visible: root.look !== "plain"
        anchors.centerIn: parent
        width: Math.min(root.width, line.paintedWidth + 16 * root.scale)
        height: line.paintedHeight + 10 * root.scale
        radius: root.look === "card" ? 8 * root.scale : 2 * root.scale
        color: Kit.colorFromHex(root.hook.background_color || "")
    }
    Text {
        id: line
        anchors.centerIn: parent
        width: Math.min(root.width - 16 * root.scale, implicitWidth)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.interFamily
        font.pixelSize: 9 * root.scale
        font.weight: Font.Bold
        color: Kit.colorFromHex(root.hook.text_color || "")
        style: root.look === "plain" ? Text.Outline : Text.Normal
        styleColor: "#80000000"
    }
}
