import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The editor's picture: the clip as it will render at its shape (or the
// intro or outro while the playhead is in one), the safe-zone outline, the
// overlays' handles, the shape picker and the safe-zone switch, and notices
// while faces are being worked out or when the preview failed.
Rectangle {
    id: root
    objectName: "editorStage"
    property EditorScreenModel screen: null
    property QtObject stack: null
    readonly property QtObject line: screen ? screen.line : null
    readonly property string phase: line ? line.phase : "clip"
    // Scripted and screenshot runs show stills in place of the players.
    readonly property bool stills: stack !== null && stack.automatedRun

    color: Theme.bgWindow
    clip: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Item {
            id: area
            objectName: "pictureArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            function handleAt(scenePoint) {
                for (let i = 0; i < handles.count; ++i) {
                    const handle = handles.itemAt(i)
                    if (handle && handle.visible && handle.contains(handle.mapFromItem(null, scenePoint)))
                        return true
                }
                return false
            }
            readonly property rect video: {
                // The shape is the clip's.
                if (root.screen) root.screen.aspect
                return root.screen ? root.screen.videoRect(width, height) : Qt.rect(0, 0, width, height)
            }

            Rectangle {
                id: picture
                objectName: "picture"
                x: area.video.x
                y: area.video.y
                width: area.video.width
                height: area.video.height
                color: "black"
                radius: 16
                clip: true
                PreviewVideo {
                    objectName: "previewVideo"
                    visible: !root.stills
                    anchors.fill: parent
                    player: root.phase === "intro" ? root.line.introPlayer
                          : root.phase === "outro" ? root.line.outroPlayer
                          : root.stack ? root.stack.player : null
                    fill: root.phase !== "clip"
                }
                Loader {
                    anchors.fill: parent
                    active: root.stills && root.phase === "clip"
                    sourceComponent: StageStill {
                        objectName: "stageStill"
                        image: root.stack.session.still
                    }
                }
                Loader {
                    anchors.fill: parent
                    active: root.stills && root.phase !== "clip" && root.line !== null
                    sourceComponent: VideoFrame {
                        objectName: "bumperStill"
                        url: root.phase === "intro" ? root.line.introUrl : root.line.outroUrl
                        at: root.line.bumperTime + 0.1
                    }
                }
                TapHandler {
                    // A handle's own tap selects it; the picture under it must not clear that again.
                    onTapped: eventPoint => {
                        if (!area.handleAt(eventPoint.scenePosition)) root.screen.clickPicture()
                    }
                }
            }
            Rectangle {
                x: picture.x
                y: picture.y
                width: picture.width
                height: picture.height
                radius: 16
                color: "transparent"
                border.width: 1
                border.color: Theme.lineSubtle
            }
            SafeZoneOutline {
                readonly property rect zone: root.screen ? root.screen.safeZone(area.video) : Qt.rect(0, 0, 0, 0)
                visible: root.screen !== null && root.screen.safeZones
                x: zone.x
                y: zone.y
                width: zone.width
                height: zone.height
            }
            Repeater {
                id: handles
                // A count: the handles stay while their frames move under a drag.
                model: root.phase === "clip" && root.screen ? root.screen.overlays.length : 0
                delegate: OverlayHandle {
                    screen: root.screen
                    video: area.video
                }
            }
            Rectangle {
                objectName: "centreGuide"
                visible: root.screen !== null && root.screen.guideX >= 0
                x: area.video.x + (root.screen ? root.screen.guideX : 0) * area.video.width
                y: area.video.y
                width: 1
                height: area.video.height
                color: Theme.accent
            }
            OverlayChip {
                objectName: "bumperChip"
                visible: root.phase !== "clip"
                x: area.video.x + 10
                y: area.video.y + 10
                symbol: "film"
                text: root.phase === "intro" ? "Intro" : "Outro"
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Segmented {
                objectName: "shapePicker"
                options: root.screen ? root.screen.aspects : []
                selection: root.screen ? root.screen.aspect : ""
                Accessible.name: "Shape"
                onSelected: value => root.screen.pickAspect(value)
            }
            ChipToggle {
                objectName: "safeZoneToggle"
                text: "Safe zones"
                symbol: "viewfinder"
                on: root.screen !== null && root.screen.safeZones
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Show where TikTok, Reels and Shorts put their buttons and captions"
                onClicked: root.screen.safeZones = !root.screen.safeZones
            }
        }
    }

    Column {
        x: 14
        y: 14
        spacing: 8
        Rectangle {
            objectName: "trackingNotice"
            visible: root.screen !== null && root.screen.tracking
            height: 26
            width: trackingRow.implicitWidth + 20
            radius: 13
            color: Theme.bgSurface
            border.width: 1
            border.color: Theme.lineSubtle
            Row {
                id: trackingRow
                anchors.centerIn: parent
                spacing: 8
                Spinner {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 12
                    line: 2
                    color: Theme.accent
                    track: Theme.bgHover
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Following faces closely. The framing sharpens in a moment."
                    font: Theme.inter(11, Font.Medium)
                    color: Theme.textSecondary
                }
            }
        }
        Banner {
            objectName: "loadError"
            visible: root.screen !== null && root.screen.loadError !== ""
            width: Math.min(implicitWidth, 320)
            kind: "error"
            text: root.screen ? root.screen.loadError : ""
        }
    }
}
