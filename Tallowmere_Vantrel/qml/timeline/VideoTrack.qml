import QtQuick
import Vantrel

// The "Video" row: the filmstrip of the composed clip, an outline per live part, a tick per
// automatic cut, a restore button per deleted part, story labels, the trim
// preview and the two edge handles that trim the clip by dragging.
Item {
    id: root
    property QtObject timeline: null

    height: 44

    // Filmstrip.
    Rectangle {
        objectName: "filmstrip"
        anchors.fill: parent
        radius: 6
        color: "#24242B"
        clip: true
        Repeater {
            model: root.timeline ? root.timeline.filmstrip : null
            FilmstripStill {
                objectName: "filmstripStill" + itemIndex
                x: blockX
                width: blockWidth
                height: 44
                image: model.image
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: "transparent"
        border.width: 1
        border.color: "#34343D"
    }

    // Part outlines.
    Repeater {
        model: root.timeline ? root.timeline.outlines : null
        Rectangle {
            objectName: "partOutline" + itemIndex
            x: blockX
            width: blockWidth
            height: 44
            radius: 6
            color: Qt.rgba(0, 0, 0, 0.001)
            border.width: selected ? 2 : 1
            border.color: selected ? "#FF6A3D" : Qt.rgba(1, 1, 1, 0.28)
            HoverHandler { id: outlineHover }
            Loader { active: outlineHover.hovered; sourceComponent: TimelineHelp { text: help } }
            MouseArea { anchors.fill: parent; onClicked: (mouse) => root.timeline.clickPart(itemIndex, mouse.x) }
        }
    }

    // Cut ticks.
    Repeater {
        model: root.timeline ? root.timeline.cutTicks : null
        Item {
            objectName: "cutTick"
            x: blockX
            y: -3
            width: 9
            height: 50
            Rectangle { x: 3; width: 3; height: 50; radius: 1.5; color: "#FF6B81" }
            HoverHandler { id: tickHover }
            Loader { active: tickHover.hovered; sourceComponent: TimelineHelp { text: help } }
            MouseArea { anchors.fill: parent; onClicked: root.timeline.keepCut(value) }
        }
    }

    // Restore buttons.
    Repeater {
        model: root.timeline ? root.timeline.restores : null
        Rectangle {
            objectName: "restoreButton" + itemIndex
            x: blockX
            y: 13
            width: 18
            height: 18
            radius: 9
            color: "#FF6B81"
            Accessible.role: Accessible.Button
            Accessible.name: help
            activeFocusOnTab: true
            Keys.onReturnPressed: root.timeline.restorePart(itemIndex)
            Keys.onEnterPressed: root.timeline.restorePart(itemIndex)
            Keys.onSpacePressed: root.timeline.restorePart(itemIndex)
            FocusOutline { shown: parent.activeFocus; cornerRadius: 9 }
            KitIcon {
                anchors.centerIn: parent
                symbol: "arrow.uturn.backward"
                size: 9
                width: 9
                height: 9
                color: "#1C0902"
            }
            HoverHandler { id: restoreHover }
            Loader { active: restoreHover.hovered; sourceComponent: TimelineHelp { text: help } }
            MouseArea { anchors.fill: parent; onClicked: root.timeline.restorePart(itemIndex) }
        }
    }

    // Story labels.
    Repeater {
        model: root.timeline ? root.timeline.stories : null
        Item {
            x: blockX
            y: 4
            width: blockWidth
            height: 20
            clip: true
            opacity: showsContent ? 1 : 0
            OverlayChip { text: model.text }
        }
    }

    // Trim preview.
    Rectangle {
        objectName: "trimPreview"
        visible: root.timeline ? root.timeline.trimming : false
        x: root.timeline ? root.timeline.trimPreviewX : 0
        width: root.timeline ? root.timeline.trimPreviewWidth : 0
        height: 44
        radius: 6
        color: root.timeline && root.timeline.trimLengthens ? Qt.rgba(1, 0x6A / 255, 0x3D / 255, 0.22)
                                                       : Qt.rgba(0, 0, 0, 0.55)
    }

    component EdgeHandle: Item {
        id: handle
        property string edge: "start"
        property real pressX: 0
        property bool dragging: false
        width: 10
        height: 44
        Rectangle {
            anchors.fill: parent
            radius: 3
            color: "#FF6A3D"
            Rectangle {
                anchors.centerIn: parent
                width: 2
                height: 18
                radius: 1
                color: "#1C0902"
                opacity: 0.7
            }
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            preventStealing: true
            hoverEnabled: true
            cursorShape: Qt.SizeHorCursor
            function sceneX(mouse) { return mapToItem(null, mouse.x, mouse.y).x }
            onPressed: (mouse) => { handle.pressX = sceneX(mouse); handle.dragging = false }
            onPositionChanged: (mouse) => {
                if (!pressed) return
                const dx = sceneX(mouse) - handle.pressX
                if (!handle.dragging && Math.abs(dx) < 1) return
                handle.dragging = true
                root.timeline.dragEdge(handle.edge, dx)
            }
            onReleased: (mouse) => {
                if (!handle.dragging) return
                handle.dragging = false
                root.timeline.endEdgeDrag(handle.edge, sceneX(mouse) - handle.pressX)
            }
            onCanceled: {
                if (handle.dragging) root.timeline.cancelDrag()
                handle.dragging = false
            }
        }
        HoverHandler { id: handleHover }
        Loader {
            active: handleHover.hovered && !handle.dragging
            sourceComponent: TimelineHelp {
                text: handle.edge === "start" ? "Drag to start the clip earlier or later"
                                              : "Drag to end the clip earlier or later"
            }
        }
    }

    EdgeHandle {
        objectName: "startHandle"
        edge: "start"
        x: root.timeline ? root.timeline.startHandleX : 0
    }
    EdgeHandle {
        objectName: "endHandle"
        edge: "end"
        x: root.timeline ? root.timeline.endHandleX : 0
    }
}
