import QtQuick
import Vantrel

// Ready-made colour dots, then the button for any other colour. A dot writes
// its own text as it stands; the ring follows the colour in any letter case.
Row {
    id: root
    property var presets: []
    property string hex: "#FFFFFF"
    signal edited(string hex)

    spacing: 10
    Repeater {
        model: root.presets
        delegate: Item {
            id: dot
            required property string modelData
            readonly property bool current: StyleRules.sameColour(modelData, root.hex)
            objectName: "dot_" + modelData
            width: 28
            height: 28
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            Accessible.role: Accessible.Button
            Accessible.name: modelData
            Rectangle {
                objectName: "ring"
                anchors.centerIn: parent
                width: 30
                height: 30
                radius: 15
                color: "transparent"
                border.width: dot.current ? 2 : 1
                border.color: dot.current ? Theme.accent : Theme.lineHover
            }
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: Kit.colorFromHex(dot.modelData)
                border.width: 2
                border.color: Theme.bgPanel
            }
            TapHandler { onTapped: root.edited(dot.modelData) }
        }
    }
    CustomColorButton {
        objectName: "customColour"
        hex: root.hex
        custom: StyleRules.isCustomColour(root.presets, root.hex)
        onEdited: (hex) => root.edited(hex)
    }
}
