import QtQuick
import Vantrel

// The source video in a box of its own shape, as large as fits: the playing
// source, or a still at the clip's start + 1 s without a player; the
// playhead's time at the bottom left and, outside the clip, a chip saying so.
Item {
    id: root
    objectName: "makerStage"
    property ClipMakerModel maker: null
    readonly property rect box: maker ? maker.stageBox(width, height) : Qt.rect(0, 0, 0, 0)
    readonly property bool inside: maker ? maker.insideClip : true

    Item {
        id: picture
        objectName: "stagePicture"
        x: root.box.x
        y: root.box.y
        width: root.box.width
        height: root.box.height
        clip: true

        Rectangle {
            anchors.fill: parent
            color: "black"
        }
        PreviewVideo {
            objectName: "stageVideo"
            anchors.fill: parent
            visible: root.maker !== null && root.maker.video !== null
            player: root.maker ? root.maker.video : null
            fill: false
        }
        VideoFrame {
            objectName: "stageStill"
            anchors.fill: parent
            visible: root.maker !== null && root.maker.video === null
            url: root.maker ? root.maker.sourceUrl : ""
            at: root.maker ? root.maker.stillAt : 0
        }

        OverlayChip {
            objectName: "playheadChip"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 10
            text: root.maker ? root.maker.playheadLabel : ""
            mono: true
        }
        OverlayChip {
            objectName: "outsideChip"
            visible: !root.inside
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            symbol: "scissors"
            text: "Outside the clip"
        }

        CornerMask {
            anchors.fill: parent
            radius: 16
            color: Theme.bgWindow
        }
        Rectangle {
            objectName: "stageBorder"
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: root.inside ? Theme.lineSubtle : Theme.lineStrong
        }
    }
}
