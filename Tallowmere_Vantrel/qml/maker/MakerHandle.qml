import QtQuick
import QtQuick.Controls
import Vantrel

// One edge of the maker's clip box: an orange bar with a grip, taking the
// pointer a little beyond its sides. Tells each x it is dragged to, in the
// track's coordinates, and its release.
Rectangle {
    id: root
    property Item track: null
    property string help: ""
    signal dragged(real atX)
    signal released()

    width: 12
    radius: 3
    color: Theme.accent

    Rectangle {
        anchors.centerIn: parent
        width: 2
        height: 18
        radius: 1
        color: Qt.rgba(0x1C / 255, 0x09 / 255, 0x02 / 255, 0.7)
    }

    MouseArea {
        id: area
        objectName: "handleArea"
        anchors.fill: parent
        anchors.leftMargin: -4
        anchors.rightMargin: -4
        hoverEnabled: true
        preventStealing: true
        cursorShape: Qt.SizeHorCursor
        property real fromX: 0
        property bool dragging: false
        onPressed: mouse => {
            fromX = mapToItem(root.track, mouse.x, 0).x
            dragging = false
        }
        onPositionChanged: mouse => {
            if (!pressed) return
            const atX = mapToItem(root.track, mouse.x, 0).x
            if (!dragging && Math.abs(atX - fromX) < 1) return
            dragging = true
            root.dragged(atX)
        }
        onReleased: {
            if (dragging) root.released()
            dragging = false
        }
    }
    ToolTip.visible: area.containsMouse && !area.pressed
    ToolTip.delay: 600
    ToolTip.text: help
}
