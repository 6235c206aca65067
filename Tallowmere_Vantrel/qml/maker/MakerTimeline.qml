import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The strip under the maker: play controls and the zoom switch, then a
// ruler, the video as stills, the planned clips, a lane per speaker, and
// over them the clip as an orange box with a handle at each edge, dark masks
// outside it, and the playhead. Dragging the box or a handle changes the
// clip (snapped to words on release); the ruler, the stills and the playhead
// move the player.
Rectangle {
    id: root
    objectName: "makerTimeline"
    property ClipMakerModel maker: null
    readonly property MakerTimelineModel model: timelineModel

    color: Theme.bgPanel

    MakerTimelineModel {
        id: timelineModel
        maker: root.maker
        availableWidth: trackArea.width
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "timelineToolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            spacing: 6

            VLButton {
                objectName: "playPause"
                iconOnly: true
                symbol: root.maker && root.maker.playing ? "pause.fill" : "play.fill"
                Accessible.name: root.maker && root.maker.playing ? "Pause" : "Play"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Play or pause · Space"
                onClicked: if (root.maker) root.maker.toggle()
            }
            Row {
                objectName: "positionReadout"
                leftPadding: 6
                rightPadding: 6
                Text {
                    objectName: "position"
                    text: timelineModel.positionLabel
                    font: Theme.mono(12)
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "timelineDuration"
                    text: " / " + timelineModel.durationLabel
                    font: Theme.mono(12)
                    color: Theme.textMuted
                }
            }
            Rectangle {
                Layout.preferredWidth: 1
                Layout.preferredHeight: 20
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                color: Theme.lineSubtle
            }
            VLButton {
                objectName: "playSelection"
                kind: "ghost"
                size: "sm"
                text: "Play the clip"
                symbol: "play.rectangle"
                onClicked: if (root.maker) root.maker.playClip()
            }
            Item { Layout.fillWidth: true }
            Segmented {
                objectName: "zoomSwitch"
                options: [ { value: false, label: "Whole episode" }, { value: true, label: "Around the clip" } ]
                selection: timelineModel.around
                onSelected: value => timelineModel.around = value
            }
        }
        Divider1 { Layout.fillWidth: true }

        // More lanes than fit scroll.
        Flickable {
            id: trackArea
            objectName: "trackArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: timelineModel.trackHeight + 16
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Row {
                y: 8
                spacing: 0

                Column {
                    objectName: "trackLabels"
                    width: 72
                    spacing: 6
                    Item { width: 1; height: 18 }
                    Text {
                        width: 60; height: 44
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        text: "Video"
                        font: Theme.fontCaption
                        color: Theme.textMuted
                    }
                    Text {
                        width: 60; height: 22
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        text: "Clips"
                        font: Theme.fontCaption
                        color: Theme.textMuted
                    }
                    Repeater {
                        model: timelineModel.lanes
                        Text {
                            required property var modelData
                            objectName: "makerLaneName"
                            width: 60; height: 14
                            horizontalAlignment: Text.AlignRight
                            verticalAlignment: Text.AlignVCenter
                            text: modelData.name
                            textFormat: Text.PlainText
                            font: Theme.fontCaption
                            color: Theme.textMuted
                            elide: Text.ElideRight
                        }
                    }
                }

                // The track: every x here is a place in the shown stretch.
                Item {
                    id: trackItem
                    objectName: "makerTrack"
                    width: timelineModel.trackWidth
                    height: timelineModel.trackHeight
                    readonly property real h: timelineModel.trackHeight

                    Column {
                        spacing: 6
                        width: trackItem.width

                        Canvas {
                            id: ruler
                            objectName: "makerRuler"
                            width: trackItem.width
                            height: 18
                            onPaint: {
                                const ctx = getContext("2d")
                                ctx.reset()
                                ctx.font = "500 11px \"" + Theme.monoFamily + "\""
                                ctx.textBaseline = "top"
                                for (const tick of timelineModel.ticks) {
                                    ctx.fillStyle = "#62626E"
                                    ctx.fillRect(tick.x, 12, 1, 6)
                                    ctx.fillStyle = "#8A8A94"
                                    ctx.fillText(tick.label, tick.x + 3, 1)
                                }
                                ctx.fillStyle = "#23232A"
                                ctx.fillRect(0, 17, width, 1)
                            }
                            Connections {
                                target: timelineModel
                                function onLayoutChanged() { ruler.requestPaint() }
                            }
                            onWidthChanged: requestPaint()
                            MouseArea {
                                objectName: "rulerArea"
                                anchors.fill: parent
                                preventStealing: true
                                onPressed: mouse => timelineModel.seekAt(mouse.x)
                                onPositionChanged: mouse => timelineModel.seekAt(mouse.x)
                            }
                        }

                        Item {
                            objectName: "makerFilmstrip"
                            width: trackItem.width
                            height: 44
                            clip: true
                            StillStrip {
                                objectName: "makerStills"
                                anchors.fill: parent
                                url: root.maker ? root.maker.sourceUrl : ""
                                duration: timelineModel.duration
                                count: 28
                                start: timelineModel.lo
                                end: timelineModel.hi
                            }
                            CornerMask {
                                anchors.fill: parent
                                radius: 6
                                color: Theme.bgPanel
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 6
                                color: "transparent"
                                border.width: 1
                                border.color: Theme.lineStrong
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: mouse => timelineModel.seekAt(mouse.x)
                            }
                        }

                        Item {
                            objectName: "makerClipsRow"
                            width: trackItem.width
                            height: 22
                            clip: true
                            Repeater {
                                model: timelineModel.blocks
                                Rectangle {
                                    required property var modelData
                                    objectName: "makerClipBlock"
                                    x: modelData.x
                                    width: Math.max(modelData.width, 14)
                                    height: 22
                                    radius: 4
                                    color: Theme.bgControl
                                    border.width: 1
                                    border.color: Theme.lineStrong
                                    Text {
                                        objectName: "makerClipNumber"
                                        anchors.centerIn: parent
                                        text: parent.modelData.number
                                        font: Theme.inter(10, Font.DemiBold)
                                        color: Theme.textSecondary
                                    }
                                    HoverHandler { id: blockHover }
                                    PlainToolTip {
                                        objectName: "makerBlockTip"
                                        text: parent.modelData.tooltip || ""
                                        shown: blockHover.hovered
                                    }
                                }
                            }
                        }

                        Repeater {
                            model: timelineModel.lanes
                            Item {
                                id: lane
                                required property var modelData
                                required property int index
                                objectName: "makerLane"
                                width: trackItem.width
                                height: 14
                                clip: true
                                Repeater {
                                    model: lane.modelData.bars
                                    Rectangle {
                                        required property var modelData
                                        x: modelData.x
                                        y: 4
                                        width: Math.max(modelData.width, 2)
                                        height: 6
                                        radius: 3
                                        color: lane.index % 2 === 0 ? Theme.bgHover : Theme.lineHover
                                    }
                                }
                            }
                        }
                    }

                    // Everything outside the clip is dimmed; the ruler stays clear.
                    Rectangle {
                        objectName: "leftMask"
                        y: 24
                        width: Math.max(timelineModel.startX, 0)
                        height: trackItem.h - 24
                        color: Qt.rgba(0, 0, 0, 0.45)
                    }
                    Rectangle {
                        objectName: "rightMask"
                        x: timelineModel.endX
                        y: 24
                        width: Math.max(trackItem.width - timelineModel.endX, 0)
                        height: trackItem.h - 24
                        color: Qt.rgba(0, 0, 0, 0.45)
                    }

                    Rectangle {
                        id: box
                        objectName: "clipBox"
                        x: timelineModel.startX
                        y: 22
                        width: Math.max(timelineModel.endX - timelineModel.startX, 4)
                        height: trackItem.h - 20
                        radius: 6
                        color: Qt.rgba(1, 0x6A / 255, 0x3D / 255, 0.10)
                        border.width: 1.5
                        border.color: Theme.accent
                        ToolTip.visible: boxArea.containsMouse && !boxArea.pressed
                        ToolTip.delay: 600
                        ToolTip.text: "Drag to move the clip"
                        MouseArea {
                            id: boxArea
                            objectName: "boxArea"
                            anchors.fill: parent
                            hoverEnabled: true
                            preventStealing: true
                            property real fromX: 0
                            property bool dragging: false
                            onPressed: mouse => {
                                fromX = mapToItem(trackItem, mouse.x, 0).x
                                dragging = false
                            }
                            onPositionChanged: mouse => {
                                if (!pressed) return
                                const atX = mapToItem(trackItem, mouse.x, 0).x
                                if (!dragging && Math.abs(atX - fromX) < 2) return
                                dragging = true
                                timelineModel.moveBy(atX - fromX)
                            }
                            onReleased: {
                                if (dragging) timelineModel.endMove()
                                dragging = false
                            }
                        }
                    }

                    MakerHandle {
                        objectName: "startHandle"
                        x: timelineModel.startX - 6
                        y: 22
                        height: trackItem.h - 20
                        track: trackItem
                        help: "Drag to change where the clip starts"
                        onDragged: atX => timelineModel.dragStartEdge(atX)
                        onReleased: timelineModel.endEdgeDrag()
                    }
                    MakerHandle {
                        objectName: "endHandle"
                        x: timelineModel.endX - 6
                        y: 22
                        height: trackItem.h - 20
                        track: trackItem
                        help: "Drag to change where the clip ends"
                        onDragged: atX => timelineModel.dragEndEdge(atX)
                        onReleased: timelineModel.endEdgeDrag()
                    }

                    Item {
                        objectName: "makerPlayhead"
                        x: timelineModel.playheadX - 6
                        width: 12
                        height: trackItem.h
                        // The knob: square corners rounded 3 on top and 6 below.
                        Canvas {
                            width: 12
                            height: 12
                            onPaint: {
                                const ctx = getContext("2d")
                                ctx.reset()
                                ctx.fillStyle = "#F4F4F5"
                                ctx.beginPath()
                                ctx.moveTo(3, 0)
                                ctx.lineTo(9, 0)
                                ctx.arcTo(12, 0, 12, 3, 3)
                                ctx.lineTo(12, 6)
                                ctx.arcTo(12, 12, 6, 12, 6)
                                ctx.arcTo(0, 12, 0, 6, 6)
                                ctx.lineTo(0, 3)
                                ctx.arcTo(0, 0, 3, 0, 3)
                                ctx.closePath()
                                ctx.fill()
                            }
                        }
                        Rectangle {
                            x: 5
                            y: 12
                            width: 2
                            height: trackItem.h - 12
                            color: Theme.textPrimary
                        }
                        MouseArea {
                            objectName: "playheadArea"
                            anchors.fill: parent
                            anchors.leftMargin: -3
                            anchors.rightMargin: -3
                            hoverEnabled: true
                            preventStealing: true
                            onPressed: mouse => timelineModel.seekAt(mapToItem(trackItem, mouse.x, 0).x)
                            onPositionChanged: mouse => {
                                if (pressed) timelineModel.seekAt(mapToItem(trackItem, mouse.x, 0).x)
                            }
                            ToolTip.visible: containsMouse && !pressed
                            ToolTip.delay: 600
                            ToolTip.text: "Drag to move through the episode"
                        }
                    }
                }
            }
        }
    }
}
