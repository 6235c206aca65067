import QtQuick
import Vantrel

// One span of a clip on the episode timeline: its number in a rounded box,
// accent when it is the highlighted clip, dashed blue for a story's parts.
Rectangle {
    id: root
    objectName: "clipBlock"

    property var block: ({})
    readonly property bool highlighted: block.highlighted === true

    x: block.x
    width: block.width
    height: 26
    radius: 6
    color: highlighted ? Theme.accentSoft : Theme.bgControl
    border.width: highlighted || !block.story ? 1 : 0
    border.color: highlighted ? Theme.accent : Theme.lineStrong

    Accessible.role: Accessible.Button
    Accessible.name: block.accessibleName || ""

    DashedOutline {
        anchors.fill: parent
        visible: block.story === true && !root.highlighted
        cornerRadius: 6
        color: Theme.infoLine
        dash: 3
        gap: 2
    }
    Text {
        objectName: "blockNumber"
        anchors.centerIn: parent
        text: String(root.block.number)
        font: Qt.font({ family: Theme.interFamily, pixelSize: 11, weight: Font.DemiBold })
        color: root.highlighted ? Theme.accentText : Theme.textSecondary
    }
    HoverHandler {
        id: hover
    }
    PlainToolTip {
        objectName: "blockTip"
        text: root.block.tooltip || ""
        shown: hover.hovered
    }
}
