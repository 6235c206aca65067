import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The whole episode in one card: a ruler, a block per clip span numbered as
// the clips are shown, and a lane per speaker. Dragging across the strip
// selects a stretch (snapped to words when the drag ends); "Make clip" hands
// it on, a click on a block opens that clip.
Rectangle {
    id: root
    objectName: "episodeTimeline"

    property QtObject controller: null
    property string highlighted: ""
    readonly property EpisodeTimelineModel model: timelineModel
    signal open(string clipID)
    signal make(bool hasSpan, real start, real end)

    implicitHeight: column.implicitHeight + 14 + 12
    color: Theme.bgSurface
    radius: 12
    border.width: 1
    border.color: Theme.lineSubtle

    EpisodeTimelineModel {
        id: timelineModel
        controller: root.controller
        highlighted: root.highlighted
        stripWidth: strip.width
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.topMargin: 14
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 12
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text {
                text: "Episode timeline"
                font: Qt.font({ family: Theme.interFamily, pixelSize: 13, weight: Font.DemiBold })
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: "Drag across it, then Make clip to set it exactly"
                font: Theme.fontSmall
                color: Theme.textMuted
                elide: Text.ElideRight
            }
            Segmented {
                objectName: "zoomControl"
                visible: timelineModel.offersZoom
                options: [ { value: false, label: "Whole episode" }, { value: true, label: "10 minutes" } ]
                selection: timelineModel.zoomed
                onSelected: value => timelineModel.zoomed = value
            }
            VLButton {
                objectName: "makeClip"
                size: "sm"
                text: "Make clip"
                symbol: "scissors"
                onClicked: root.make(timelineModel.hasSelection, timelineModel.selectionStart, timelineModel.selectionEnd)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Column {
                Layout.preferredWidth: 76
                Layout.alignment: Qt.AlignTop
                spacing: 6
                Item { width: 1; height: 16 }
                Text {
                    height: 26
                    verticalAlignment: Text.AlignVCenter
                    text: "Clips"
                    font: Theme.fontCaption
                    color: Theme.textMuted
                }
                Repeater {
                    model: timelineModel.lanes
                    Text {
                        required property var modelData
                        objectName: "laneName"
                        width: 72
                        height: 16
                        verticalAlignment: Text.AlignVCenter
                        text: modelData.name
                        textFormat: Text.PlainText
                        font: Theme.fontCaption
                        color: Theme.textMuted
                        elide: Text.ElideRight
                    }
                }
            }
            Flickable {
                id: strip
                objectName: "strip"
                Layout.fillWidth: true
                Layout.preferredHeight: timelineModel.stripHeight
                contentWidth: timelineModel.contentWidth
                contentHeight: height
                interactive: false
                clip: true
                flickableDirection: Flickable.HorizontalFlick
                ScrollBar.horizontal: ScrollBar {
                    policy: timelineModel.zoomed ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                // Drags select, so the strip scrolls by its bar, the wheel and the trackpad.
                WheelHandler {
                    objectName: "stripWheel"
                    enabled: timelineModel.zoomed
                    onWheel: event => strip.contentX = timelineModel.wheelScrolled(strip.contentX, strip.width,
                                                                                 event.pixelDelta, event.angleDelta)
                }

                Item {
                    id: content
                    objectName: "stripContent"
                    width: timelineModel.contentWidth
                    height: strip.height

                    Column {
                        spacing: 6
                        width: parent.width
                        Item {
                            objectName: "ruler"
                            width: parent.width
                            height: 16
                            Repeater {
                                model: timelineModel.ticks
                                Text {
                                    required property var modelData
                                    objectName: "tick"
                                    x: modelData.x
                                    text: modelData.label
                                    font: Theme.fontMonoSmall
                                    color: Theme.textMuted
                                }
                            }
                        }
                        Item {
                            objectName: "blockRow"
                            width: parent.width
                            height: 26
                            Repeater {
                                model: timelineModel.blocks
                                ClipBlock {
                                    required property var modelData
                                    block: modelData
                                }
                            }
                        }
                        Repeater {
                            model: timelineModel.lanes
                            Item {
                                required property var modelData
                                required property int index
                                objectName: "lane"
                                width: content.width
                                height: 16
                                Repeater {
                                    model: modelData.bars
                                    Rectangle {
                                        required property var modelData
                                        x: modelData.x
                                        y: 5
                                        width: modelData.width
                                        height: 6
                                        radius: 3
                                        color: index % 2 === 0 ? Theme.bgHover : Theme.lineHover
                                    }
                                }
                            }
                        }
                    }

                    // The selection, drawn over everything and taking no clicks.
                    Rectangle {
                        objectName: "selectionHighlight"
                        visible: timelineModel.hasSelection
                        x: timelineModel.highlightX
                        y: 18
                        width: timelineModel.highlightWidth
                        height: timelineModel.highlightHeight
                        radius: 6
                        color: Qt.rgba(1, 0x6A / 255, 0x3D / 255, 0.12)
                        DashedOutline {
                            anchors.fill: parent
                            cornerRadius: 6
                            color: Theme.accent
                            dash: 4
                            gap: 3
                        }
                    }

                    // Drags select; a press that moves less than 4 points is a click on a block.
                    MouseArea {
                        id: dragArea
                        objectName: "dragArea"
                        anchors.fill: parent
                        property real startX: 0
                        property bool dragging: false
                        // Inside a scrolling view the drag stays a selection.
                        preventStealing: true
                        onPressed: mouse => { startX = mouse.x; dragging = false }
                        onPositionChanged: mouse => {
                            if (!dragging && Math.abs(mouse.x - startX) < 4) return
                            dragging = true
                            timelineModel.dragTo(startX, Math.max(-1e6, Math.min(mouse.x, 1e9)))
                        }
                        onReleased: mouse => {
                            if (dragging) {
                                dragging = false
                                timelineModel.endDrag()
                                return
                            }
                            const block = root.blockAt(mouse.x, mouse.y)
                            if (block) root.open(block.clipID)
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "selectionSummary"
            visible: timelineModel.hasSelection
            Layout.fillWidth: true
            implicitHeight: summary.implicitHeight + 12
            radius: 8
            color: Theme.bgControl
            RowLayout {
                id: summary
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 6
                anchors.bottomMargin: 6
                spacing: 10
                Text {
                    text: "Your selection"
                    font: Theme.fontSmallMedium
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "selectionTimes"
                    text: timelineModel.selectionTimes
                    font: Theme.fontMono
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "selectionQuote"
                    Layout.fillWidth: true
                    text: timelineModel.selectionQuote
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                VLButton {
                    objectName: "clearSelection"
                    kind: "ghost"
                    size: "sm"
                    text: "Clear"
                    onClicked: timelineModel.clearSelection()
                }
            }
        }
    }

    // The block under a point of the strip's content, if any.
    function blockAt(x, y) {
        if (y < 22 || y > 48) return null
        const blocks = timelineModel.blocks
        for (let i = blocks.length - 1; i >= 0; --i)
            if (x >= blocks[i].x && x <= blocks[i].x + blocks[i].width) return blocks[i]
        return null
    }
}
