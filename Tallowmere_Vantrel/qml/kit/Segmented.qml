import QtQuick
import QtQuick.Layouts
import Vantrel

// Mutually exclusive segments over a rounded well. `options` is a list of
// { value, label }; `icons` maps a value to a symbol. `selection` is bound
// to the owner's value, and a click hands the segment's value to the owner
// through `selected`. One Tab stop; the arrow keys pick the neighbour.
Rectangle {
    id: root
    property var options: []
    property var selection
    property var icons: ({})
    property bool block: false
    property bool large: false
    signal selected(var value)

    readonly property real segmentHeight: large ? 30 : 26
    readonly property real horizontalPadding: block ? 4 : large ? 14 : 10

    implicitWidth: row.implicitWidth + 4
    implicitHeight: segmentHeight + 4
    height: implicitHeight
    Layout.fillWidth: block
    radius: 8
    color: Theme.bgControl
    border.width: 1
    border.color: Theme.lineSubtle
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList

    function indexOfSelection() {
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === selection) return i
        return -1
    }
    function step(by) {
        if (options.length === 0) return
        const at = indexOfSelection()
        const next = at < 0 ? (by > 0 ? 0 : options.length - 1) : Math.max(0, Math.min(options.length - 1, at + by))
        if (next !== at) selected(options[next].value)
    }
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)

    Row {
        id: row
        x: 2
        y: 2
        spacing: 2
        Repeater {
            id: segments
            model: root.options
            delegate: Rectangle {
                id: segment
                required property int index
                required property var modelData
                readonly property var value: modelData.value
                readonly property string label: modelData.label || ""
                readonly property string symbol: root.icons[String(value)] || ""
                readonly property bool on: root.selection === value
                objectName: "segment_" + index
                implicitWidth: content.implicitWidth + 2 * root.horizontalPadding
                width: root.block && root.options.length > 0
                       ? (root.width - 4 - 2 * (root.options.length - 1)) / root.options.length
                       : implicitWidth
                height: root.segmentHeight
                radius: 6
                color: on ? Theme.bgHover : "transparent"
                Behavior on color { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }
                Accessible.role: Accessible.Button
                Accessible.name: label !== "" ? label : symbol
                Accessible.selected: on

                VLButtonLabel {
                    id: content
                    anchors.centerIn: parent
                    symbol: segment.symbol
                    text: segment.label
                    iconSize: 12
                    font: root.large ? Theme.fontBodyMedium : Theme.fontSmallMedium
                    color: segment.on ? Theme.textPrimary : Theme.textSecondary
                }
                TapHandler {
                    // The owner writes its own value back; assigning here
                    // would cut the owner's binding.
                    onTapped: root.selected(segment.value)
                }
            }
        }
    }

    FocusOutline {
        shown: root.activeFocus
        cornerRadius: 8
    }
}
