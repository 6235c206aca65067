import QtQuick
import Vantrel

// A caption template's look on a fixed phrase, in the interface font.
Item {
    id: root
    property string template: "bold"
    property string highlight: "#FFFFFF"
    property real scale: 1

    readonly property color highlightColor: Kit.colorFromHex(highlight)
    readonly property string highlightHex: String(highlightColor)
    implicitWidth: sample.implicitWidth + (template === "clean" ? 8 : 0)
    implicitHeight: sample.implicitHeight + (template === "clean" ? 2 : 0)

    Rectangle {
        objectName: "box"
        visible: root.template === "clean"
        anchors.centerIn: sample
        width: sample.paintedWidth + 8
        height: sample.paintedHeight + 2
        radius: 2
        color: "white"
    }
    Text {
        id: sample
        objectName: "sampleText"
        width: root.width > 0 ? Math.min(root.width, implicitWidth) : implicitWidth
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        font.family: Theme.interFamily
        font.pixelSize: (root.template === "bold" || root.template === "karaoke" ? 10 : 9) * root.scale
        font.weight: root.template === "bold" || root.template === "karaoke" ? Font.Black
                   : root.template === "clean" ? Font.DemiBold : Font.Medium
        color: root.template === "clean" ? "black" : root.template === "minimal" ? Qt.rgba(1, 1, 1, 0.9) : "white"
        // The phrase is fixed here; only the colour comes from the style, as a parsed colour.
        text: {
            switch (root.template) {
            case "bold": return "WE TURNED OFF THE <font color=\"" + root.highlightHex + "\">TABLET</font>"
            case "karaoke": return "<font color=\"" + root.highlightHex + "\">WE TURNED </font>"
                                   + "<font color=\"#99FFFFFF\">OFF THE TABLET</font>"
            case "clean": return "We turned off the tablet"
            default: return "we turned off the tablet"
            }
        }
    }
}
