import QtQuick
import QtQuick.Controls
import Vantrel

// The editor's tools down the right edge; picking one shows its panel.
Rectangle {
    id: root
    objectName: "toolRail"
    property QtObject session: null
    property var tools: []
    signal picked(string name)

    readonly property bool compact: height < 470
    color: Theme.bgPanel

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + (root.compact ? 8 : 16)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            y: root.compact ? 4 : 8
            width: parent.width
            spacing: root.compact ? 1 : 2
            Repeater {
                model: root.tools
                delegate: Column {
                    required property var modelData
                    width: column.width
                    spacing: 0
                    Item {
                        visible: modelData.name === "ask"
                        width: parent.width
                        height: visible ? (root.compact ? 7 : 13) : 0
                        Rectangle {
                            anchors.centerIn: parent
                            width: 32
                            height: 1
                            color: Theme.lineSubtle
                        }
                    }
                    ToolRailButton {
                        objectName: "railButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        symbol: modelData.icon
                        label: modelData.label
                        help: modelData.help
                        index: modelData.index
                        buttonHeight: root.compact ? 44 : 52
                        selected: root.session !== null && root.session.tool === modelData.name
                        onClicked: root.picked(modelData.name)
                    }
                }
            }
        }
    }
}
