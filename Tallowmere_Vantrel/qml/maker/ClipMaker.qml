import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// Making a clip by hand: the transcript on the left, the source video on the
// stage with the controls under it, the timeline along the bottom. The clip
// starts where the episode screen asks (else the first 30 s); "Make clip"
// adds it to the plan and tells the episode screen its id.
Rectangle {
    id: root
    objectName: "clipMaker"

    property QtObject appModel: null
    property QtObject controller: null
    property bool hasSpan: false
    property real start: 0
    property real end: 0
    signal close()
    signal made(string clipID)
    readonly property ClipMakerModel maker: makerModel

    color: Theme.bgWindow
    focus: true

    ClipMakerModel {
        id: makerModel
        appModel: root.appModel
        controller: root.controller
        onMade: clipID => root.made(clipID)
    }

    Component.onCompleted: {
        makerModel.begin(root.hasSpan, root.start, root.end)
        makerModel.appear()
        root.forceActiveFocus()
    }
    Component.onDestruction: makerModel.leave()

    Keys.onPressed: event => {
        event.accepted = makerModel.keyPressed(event.key, event.modifiers, root.Window.activeFocusItem)
    }

    // The shortcuts of the header's and the stage's buttons.
    Shortcut {
        sequence: "Ctrl+["
        onActivated: makerModel.setStartAtPlayhead()
    }
    Shortcut {
        sequence: "Ctrl+]"
        onActivated: makerModel.setEndAtPlayhead()
    }
    Shortcut {
        sequence: "Ctrl+Escape"
        onActivated: root.close()
    }
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        onActivated: makerModel.save()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: back, title, the problem, the clip's length and range, Make clip.
        Item {
            objectName: "makerHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
                VLButton {
                    objectName: "makerBack"
                    kind: "ghost"
                    text: "Clips"
                    symbol: "chevron.left"
                    onClicked: root.close()
                }
                Rectangle {
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 20
                    color: Theme.lineSubtle
                }
                Text {
                    objectName: "makerTitle"
                    Layout.leftMargin: 8
                    text: "Make a clip"
                    font: Theme.inter(15, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
                Text {
                    objectName: "makerMessage"
                    visible: makerModel.message !== ""
                    text: makerModel.message
                    textFormat: Text.PlainText
                    font: Theme.inter(12, Font.Normal)
                    color: Theme.danger
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Rectangle {
                    Layout.preferredHeight: 24
                    Layout.preferredWidth: lengthText.implicitWidth + 16
                    radius: 6
                    color: Theme.bgControl
                    Text {
                        id: lengthText
                        objectName: "makerLength"
                        anchors.centerIn: parent
                        text: makerModel.lengthLabel
                        font: Theme.fontMono
                        color: Theme.textPrimary
                    }
                }
                Text {
                    objectName: "makerRange"
                    Layout.rightMargin: 8
                    text: makerModel.rangeLabel
                    font: Theme.fontMono
                    color: Theme.textMuted
                }
                VLButton {
                    objectName: "makeClip"
                    kind: "primary"
                    text: "Make clip"
                    symbol: "scissors"
                    onClicked: makerModel.save()
                }
            }
            Divider1 {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
        }

        // Work area: the transcript, then the player column.
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            MakerTranscript {
                Layout.preferredWidth: 340
                Layout.fillHeight: true
                maker: makerModel
            }
            VDivider1 { Layout.fillHeight: true }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 20
                spacing: 14

                MakerStage {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    maker: makerModel
                }
                RowLayout {
                    spacing: 8
                    VLButton {
                        objectName: "setStart"
                        size: "sm"
                        text: "Set start"
                        symbol: "arrow.right.to.line"
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "Start the clip at the playhead · Ctrl+["
                        onClicked: makerModel.setStartAtPlayhead()
                    }
                    VLButton {
                        objectName: "playClip"
                        kind: "ghost"
                        size: "sm"
                        text: "Play the clip"
                        symbol: "play.fill"
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "Play from the start to the end of the clip"
                        onClicked: makerModel.playClip()
                    }
                    VLButton {
                        objectName: "setEnd"
                        size: "sm"
                        text: "Set end"
                        symbol: "arrow.left.to.line"
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "End the clip at the playhead · Ctrl+]"
                        onClicked: makerModel.setEndAtPlayhead()
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: "Starts and ends snap to the nearest word. Shift-click words in the transcript to pick them."
                    font: Theme.inter(12, Font.Normal)
                    color: Theme.textMuted
                    elide: Text.ElideRight
                }
            }
        }

        MakerTimeline {
            Layout.fillWidth: true
            Layout.preferredHeight: 214
            maker: makerModel
        }
    }
}
