import QtQuick
import QtQuick.Controls
import Vantrel

// The strip under the editor's stage: the toolbar, then the open clip on a
// time line between its intro and outro, with the ruler, the video row, the
// four track rows and the playhead. Everything it places comes from its model.
Rectangle {
    id: root
    objectName: "clipTimeline"
    property QtObject session: null
    property QtObject controller: null
    property QtObject appModel: null
    property QtObject player: null
    property QtObject stack: null
    // The editor's intro + clip + outro playback, when there is one.
    property QtObject playback: null

    color: "#0E0E11"
    implicitHeight: 44 + 1 + 8 + 188

    ClipTimelineModel {
        id: timelineModel
        objectName: "clipTimelineModel"
        stack: root.stack
        line: root.playback
        width: line.width
    }

    Rectangle { width: parent.width; height: 1; color: "#23232A"; z: 2 }

    Column {
        anchors.fill: parent

        TimelineToolbar {
            objectName: "timelineToolbar"
            width: parent.width
            height: 44
            timeline: timelineModel
            session: root.session
        }
        Rectangle { width: parent.width; height: 1; color: "#23232A" }

        Item {
            id: line
            width: parent.width
            height: parent.height - 45

            Column {
                objectName: "rowLabels"
                y: 8
                width: 72
                spacing: 6
                Repeater {
                    model: [["", 18], ["Video", 44], ["B-roll", 24], ["Layout", 24], ["Captions", 24], ["Text", 24]]
                    Text {
                        width: 60
                        height: modelData[1]
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        text: modelData[0]
                        textFormat: Text.PlainText
                        font: Theme.fontCaption
                        color: "#8A8A94"
                    }
                }
            }

            Flickable {
                id: scroller
                objectName: "timelineScroll"
                x: 72
                y: 8
                width: parent.width - 72
                height: parent.height - 8
                contentWidth: timelineModel.contentWidth + 16
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                interactive: timelineModel.zoom > 1
                clip: true
                ScrollBar.horizontal: ScrollBar { policy: timelineModel.zoom > 1 ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

                Item {
                    id: content
                    objectName: "timelineContent"
                    width: timelineModel.contentWidth
                    height: 192

                    BumperBlock {
                        objectName: "introBlock"
                        visible: timelineModel.introLength > 0
                        y: 24
                        width: timelineModel.introWidth
                        title: "Intro"
                        length: timelineModel.introLength
                        badge: timelineModel.introBadge
                        help: timelineModel.introHelp
                        onClicked: (x) => timelineModel.clickIntro(x)
                    }
                    ContextZone {
                        objectName: "startZone"
                        visible: timelineModel.leftInset > 12
                        x: timelineModel.introWidth
                        y: 24
                        width: Math.max(timelineModel.leftInset - 8, 0)
                    }
                    ContextZone {
                        objectName: "endZone"
                        visible: timelineModel.rightInset > 12
                        endEdge: true
                        x: timelineModel.clipX + timelineModel.clipWidth + 8
                        y: 24
                        width: Math.max(timelineModel.rightInset - 8, 0)
                    }
                    BumperBlock {
                        objectName: "outroBlock"
                        visible: timelineModel.outroLength > 0
                        x: timelineModel.outroX
                        y: 24
                        width: timelineModel.outroWidth
                        title: "Outro"
                        length: timelineModel.outroLength
                        badge: timelineModel.outroBadge
                        help: timelineModel.outroHelp
                        onClicked: (x) => timelineModel.clickOutro(x)
                    }
                    TimelineTracks {
                        objectName: "timelineTracks"
                        x: timelineModel.clipX
                        width: timelineModel.clipWidth
                        timeline: timelineModel
                    }

                    Item {
                        id: playhead
                        objectName: "playhead"
                        x: timelineModel.playheadX - 6
                        width: 12
                        height: 192
                        Rectangle {
                            // The head: square corners at the top, round at the bottom.
                            width: 12
                            height: 12
                            radius: 6
                            color: "#FF6A3D"
                            Rectangle { width: 12; height: 6; radius: 3; color: "#FF6A3D" }
                        }
                        Rectangle { x: 5; y: 12; width: 2; height: 180; color: "#FF6A3D" }
                        HoverHandler { id: playheadHover; cursorShape: Qt.SizeHorCursor }
                        Loader {
                            active: playheadHover.hovered && !playheadArea.pressed
                            sourceComponent: TimelineHelp { text: "Drag to move through the clip" }
                        }
                        MouseArea {
                            id: playheadArea
                            anchors.fill: parent
                            preventStealing: true
                            function lineX(mouse) { return mapToItem(content, mouse.x, mouse.y).x }
                            onPressed: (mouse) => timelineModel.dragPlayhead(lineX(mouse))
                            onPositionChanged: (mouse) => { if (pressed) timelineModel.dragPlayhead(lineX(mouse)) }
                        }
                    }
                }
            }
        }
    }
}
