import QtQuick
import Vantrel

// The ruler and the rows under it, as wide as the clip on the time line.
Column {
    id: root
    property QtObject timeline: null

    spacing: 6

    TimelineRuler {
        objectName: "ruler"
        width: root.width
        height: 18
        duration: root.timeline ? root.timeline.outputDuration : 0
        pps: root.timeline ? root.timeline.pps : 1
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: (mouse) => root.timeline.pressRuler(mouse.x)
            onPositionChanged: (mouse) => { if (pressed) root.timeline.pressRuler(mouse.x) }
        }
    }

    VideoTrack {
        objectName: "videoTrack"
        width: root.width
        timeline: root.timeline
    }

    Item {
        objectName: "brollTrack"
        width: root.width
        height: 24
        Repeater {
            model: root.timeline ? root.timeline.broll : null
            TimelineBlock {
                x: blockX
                width: blockWidth
                text: model.text
                icon: model.icon
                kind: model.kind
                selected: model.selected
                showsContent: model.showsContent
                onClicked: root.timeline.clickBRoll(itemId)
            }
        }
    }

    Item {
        objectName: "layoutTrack"
        width: root.width
        height: 24
        Repeater {
            model: root.timeline ? root.timeline.layoutPieces : null
            TimelineBlock {
                x: blockX
                width: blockWidth
                text: model.text
                icon: model.icon
                kind: model.kind
                selected: model.selected
                showsContent: model.showsContent
                help: model.help
                onClicked: root.timeline.clickLayout(itemIndex)
            }
        }
    }

    Item {
        objectName: "captionTrack"
        width: root.width
        height: 24
        Text {
            objectName: "captionsOff"
            visible: root.timeline ? root.timeline.captionsOff : false
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: "Captions are off"
            textFormat: Text.PlainText
            font: Theme.fontCaption
            color: "#8A8A94"
        }
        Repeater {
            model: root.timeline ? root.timeline.captions : null
            TimelineBlock {
                x: blockX
                width: blockWidth
                text: model.text
                kind: model.kind
                selected: model.selected
                showsContent: model.showsContent
                onClicked: root.timeline.clickCaption(itemIndex)
            }
        }
    }

    TextTrack {
        objectName: "textTrack"
        width: root.width
        timeline: root.timeline
    }
}
