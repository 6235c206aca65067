import QtQuick
import QtQuick.Layouts
import Vantrel

// Playback, cutting, undo, the trim readout with the edge nudges, and zoom.
Item {
    id: root
    property QtObject timeline: null
    property QtObject session: null

    implicitHeight: 44

    component Divider: Item {
        implicitWidth: 13
        implicitHeight: 20
        Rectangle { x: 6; width: 1; height: 20; color: "#23232A" }
    }
    component IconButton: VLButton {
        property string help: ""
        kind: "ghost"
        size: "sm"
        iconOnly: true
        Accessible.name: help
        TimelineHelp { text: parent.help; shown: parent.hovered }
    }
    component LabelButton: VLButton {
        property string help: ""
        kind: "ghost"
        size: "sm"
        TimelineHelp { text: parent.help; shown: parent.hovered }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6

        IconButton {
            objectName: "goToStart"
            symbol: "backward.end"
            help: "Go to start"
            onClicked: if (root.timeline) root.timeline.goToStart()
        }
        VLButton {
            objectName: "playButton"
            readonly property bool playing: root.timeline ? root.timeline.playing : false
            kind: "secondary"
            size: "md"
            iconOnly: true
            symbol: playing ? "pause.fill" : "play.fill"
            Accessible.name: playing ? "Pause" : "Play"
            TimelineHelp { text: "Play or pause \u00b7 Space"; shown: parent.hovered }
            onClicked: if (root.timeline) root.timeline.togglePlay()
        }
        IconButton {
            objectName: "goToEnd"
            symbol: "forward.end"
            help: "Go to end"
            onClicked: if (root.timeline) root.timeline.goToEnd()
        }
        Row {
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            Text {
                objectName: "timeReadout"
                text: root.timeline ? root.timeline.timeReadout : ""
                textFormat: Text.PlainText
                font: Theme.fontMono
                color: "#F4F4F5"
            }
            Text {
                objectName: "totalReadout"
                text: " / " + (root.timeline ? root.timeline.totalReadout : "")
                textFormat: Text.PlainText
                font: Theme.fontMono
                color: "#8A8A94"
            }
        }
        Divider {}
        LabelButton {
            objectName: "splitButton"
            text: "Split"
            symbol: "scissors"
            help: "Split the clip at the playhead \u00b7 Ctrl+B"
            onClicked: if (root.timeline) root.timeline.split()
        }
        LabelButton {
            objectName: "deleteButton"
            text: "Delete"
            symbol: "trash"
            help: "Delete the selected part or text \u00b7 Ctrl+Backspace"
            onClicked: if (root.timeline) root.timeline.deleteSelection()
        }
        LabelButton {
            objectName: "addTextButton"
            text: "Add text"
            symbol: "character.textbox"
            help: "Add text at the playhead \u00b7 Ctrl+T"
            onClicked: if (root.timeline) root.timeline.addText()
        }
        Divider {}
        IconButton {
            objectName: "undoButton"
            symbol: "arrow.uturn.backward"
            help: "Undo \u00b7 Ctrl+Z"
            Accessible.name: "Undo"
            enabled: root.session ? root.session.canUndo : false
            onClicked: if (root.timeline) root.timeline.undo()
        }
        IconButton {
            objectName: "redoButton"
            symbol: "arrow.uturn.forward"
            help: "Redo \u00b7 Ctrl+Shift+Z"
            Accessible.name: "Redo"
            enabled: root.session ? root.session.canRedo : false
            onClicked: if (root.timeline) root.timeline.redo()
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "trimReadout"
            visible: root.timeline ? root.timeline.trimming : false
            text: root.timeline ? root.timeline.trimReadout : ""
            textFormat: Text.PlainText
            font: Theme.fontMono
            color: "#FF8F6B"
        }
        EdgeNudge {
            title: "Start"
            earlierHelp: "Start 1 s earlier"
            laterHelp: "Start 1 s later"
            onEarlier: if (root.timeline) root.timeline.nudge("start", false)
            onLater: if (root.timeline) root.timeline.nudge("start", true)
        }
        EdgeNudge {
            title: "End"
            earlierHelp: "End 1 s earlier"
            laterHelp: "End 1 s later"
            onEarlier: if (root.timeline) root.timeline.nudge("end", false)
            onLater: if (root.timeline) root.timeline.nudge("end", true)
        }
        Divider {}
        IconButton {
            objectName: "zoomOut"
            symbol: "minus.magnifyingglass"
            help: "Zoom out"
            onClicked: if (root.timeline) root.timeline.zoomOut()
        }
        IconButton {
            objectName: "zoomIn"
            symbol: "plus.magnifyingglass"
            help: "Zoom in"
            onClicked: if (root.timeline) root.timeline.zoomIn()
        }
    }
}
