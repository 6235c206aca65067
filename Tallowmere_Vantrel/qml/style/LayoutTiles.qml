import QtQuick
import QtQuick.Layouts
import Vantrel

// One tile per layout in four columns; the chosen layout is lit.
GridLayout {
    id: root
    property var modes: ["auto", "fill", "split", "screenshare", "three", "four", "gameplay"]
    property string selected: "auto"
    signal pick(string mode)

    readonly property var titles: ({ auto: "Auto", fill: "Fill", split: "Split", screenshare: "Screen",
                                     three: "Three", four: "Four", gameplay: "Game" })
    readonly property var symbols: ({ auto: "sparkles", fill: "rectangle.portrait", split: "rectangle.split.1x2",
                                      screenshare: "rectangle.split.1x2", three: "rectangle.split.3x1",
                                      four: "square.grid.2x2", gameplay: "rectangle.split.1x2" })
    columns: 4
    columnSpacing: 6
    rowSpacing: 6
    Layout.fillWidth: true

    Repeater {
        model: root.modes
        delegate: Rectangle {
            id: tile
            required property string modelData
            readonly property bool on: modelData === root.selected
            objectName: "layout_" + modelData
            Layout.fillWidth: true
            Layout.minimumWidth: 10
            Layout.preferredWidth: 10
            implicitHeight: 56
            radius: 8
            color: on ? Theme.accentSoft : Theme.bgControl
            border.width: on ? 2 : 1
            border.color: on ? Theme.accent : tileHover.hovered ? Theme.lineHover : Theme.lineSubtle
            Accessible.role: Accessible.Button
            Accessible.name: root.titles[modelData]
            Accessible.selected: on
            Column {
                anchors.centerIn: parent
                spacing: 4
                KitIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 16
                    symbol: root.symbols[tile.modelData]
                    color: tile.on ? Theme.accentText : Theme.textSecondary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.titles[tile.modelData]
                    textFormat: Text.PlainText
                    font: Theme.inter(11, Font.Medium)
                    color: tile.on ? Theme.textPrimary : Theme.textSecondary
                }
            }
            HoverHandler { id: tileHover }
            TapHandler { onTapped: root.pick(tile.modelData) }
        }
    }
}
