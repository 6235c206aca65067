import QtQuick
import Vantrel

// The "Text" row: the hook, then the text overlays, which move by a drag on
// their body and trim by a drag on either edge; a press released within
// 2 points is a click that selects the overlay.
Item {
    id: root
    property QtObject timeline: null

    height: 24

    TimelineBlock {
        objectName: "hookBlock"
        visible: root.timeline ? root.timeline.hookShown : false
        width: root.timeline ? root.timeline.hookWidth : 0
        text: "Hook"
        kind: 3
        selected: root.timeline ? root.timeline.hookSelected : false
        showsContent: root.timeline ? root.timeline.hookShowsContent : false
        help: root.timeline ? root.timeline.hookHelp : ""
        onClicked: root.timeline.clickHook()
    }

    Repeater {
        model: root.timeline ? root.timeline.texts : null
        TimelineBlock {
            id: block
            objectName: "textBlock_" + itemId
            x: blockX
            width: blockWidth
            text: model.text
            icon: model.icon
            kind: model.kind
            selected: model.selected
            showsContent: model.showsContent
            readonly property string overlayId: itemId

            DragArea { anchors.fill: parent; anchors.leftMargin: 8; anchors.rightMargin: 8; mode: "move"; least: 2 }
            DragArea { width: 8; height: parent.height; mode: "start"; least: 1 }
            DragArea { x: parent.width - 8; width: 8; height: parent.height; mode: "end"; least: 1 }
        }
    }

    component DragArea: MouseArea {
        id: area
        property string mode: "move"
        property real least: 2
        property real pressX: 0
        property bool dragging: false
        readonly property string overlayId: parent ? parent.overlayId : ""
        preventStealing: true
        hoverEnabled: mode !== "move"
        cursorShape: mode === "move" ? Qt.ArrowCursor : Qt.SizeHorCursor
        function sceneX(mouse) { return mapToItem(null, mouse.x, mouse.y).x }
        onPressed: (mouse) => { pressX = sceneX(mouse); dragging = false }
        onPositionChanged: (mouse) => {
            if (!pressed) return
            const dx = sceneX(mouse) - pressX
            if (!dragging && Math.abs(dx) < least) return
            dragging = true
            root.timeline.dragText(overlayId, mode, dx)
        }
        onReleased: (mouse) => {
            if (!dragging) {
                root.timeline.clickText(overlayId)
                return
            }
            dragging = false
            root.timeline.endTextDrag(overlayId, mode, sceneX(mouse) - pressX)
        }
        onCanceled: {
            if (dragging) root.timeline.cancelDrag()
            dragging = false
        }
    }
}
