import QtQuick
import QtQuick.Controls
import Vantrel

// The layout filter: "All" and each layout that has clips, with its count.
// One Tab stop; the arrow keys pick the neighbour.
Rectangle {
    id: root
    objectName: "layoutFilter"
    property var options: []
    property string selection: ""
    signal selected(string value)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    radius: 8
    color: Theme.bgControl
    border.width: 1
    border.color: activeFocus ? Theme.focusRing : Theme.lineSubtle
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList

    function step(by) {
        if (options.length === 0) return
        let at = -1
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === selection) at = i
        const next = at < 0 ? (by > 0 ? 0 : options.length - 1) : Math.max(0, Math.min(options.length - 1, at + by))
        if (next !== at) selected(options[next].value)
    }
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)

    Row {
        id: segments
        x: 2
        y: 2
        spacing: 2
        Repeater {
            model: root.options
            delegate: AbstractButton {
                id: segment
                required property var modelData
                objectName: "filterSegment"
                readonly property bool chosen: modelData.value === root.selection
                implicitWidth: label.implicitWidth + 20
                implicitHeight: 26
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: modelData.name + ", " + modelData.count + " clips"
                Accessible.selected: chosen
                onClicked: root.selected(modelData.value)
                background: Rectangle {
                    radius: 6
                    color: segment.chosen ? Theme.bgHover : "transparent"
                }
                contentItem: Item {
                    Row {
                        id: label
                        anchors.centerIn: parent
                        spacing: 5
                        Text {
                            text: segment.modelData.name
                            textFormat: Text.PlainText
                            font: Theme.fontSmallMedium
                            color: segment.chosen ? Theme.textPrimary : Theme.textSecondary
                        }
                        Text {
                            text: segment.modelData.count
                            font: Theme.fontSmall
                            color: Theme.textMuted
                        }
                    }
                }
            }
        }
    }
}
