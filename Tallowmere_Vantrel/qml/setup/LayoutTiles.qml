import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A picker for a clip layout: one tile per offered mode, four to a row. The
// selection is the owner's; a click hands the tile's mode out through picked.
GridLayout {
    id: root
    property var modes: []
    property string selected: ""
    signal picked(string mode)

    columns: 4
    columnSpacing: 6
    rowSpacing: 6

    Repeater {
        model: SetupKit.layoutTiles(root.modes)
        AbstractButton {
            id: tile
            required property var modelData
            readonly property bool on: modelData.value === root.selected
            objectName: "tile_" + modelData.value
            Layout.fillWidth: true
            Layout.minimumWidth: 10
            Layout.preferredWidth: 10
            Layout.preferredHeight: 60
            hoverEnabled: true
            padding: 0
            onClicked: root.picked(modelData.value)
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            Accessible.selected: on
            ToolTip.visible: hovered
            ToolTip.text: modelData.description

            background: Rectangle {
                radius: 8
                color: Theme.bgSurface
                border.width: tile.on ? 2 : 1
                border.color: tile.on ? Theme.accent : tile.hovered ? Theme.lineHover : Theme.lineStrong
            }
            contentItem: Column {
                spacing: 5
                topPadding: (60 - 20 - 5 - title.height) / 2
                KitIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 20
                    height: 20
                    size: 15
                    symbol: tile.modelData.symbol
                    color: tile.on ? Theme.accentText : Theme.textSecondary
                }
                Text {
                    id: title
                    width: tile.width - 8
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.modelData.title
                    textFormat: Text.PlainText
                    font: Theme.inter(11, Font.Medium)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    elide: Text.ElideRight
                    color: tile.on ? Theme.textPrimary : Theme.textSecondary
                }
            }
        }
    }
}
