import QtQuick
import QtQuick.Controls
import Vantrel

// The transcript beside the maker's stage, in speaker turns: words inside
// the clip read bright, the word under the playhead is lit, and the list
// follows the playhead while the video plays. A click jumps to a word and
// keeps it as the anchor; a Shift-click then runs the clip from the anchor
// to that word; a word's menu moves the clip's start or end to it.
Rectangle {
    id: root
    objectName: "makerTranscript"
    property ClipMakerModel maker: null
    readonly property MakerTranscriptModel model: transcriptModel

    color: Theme.bgPanel

    MakerTranscriptModel {
        id: transcriptModel
        maker: root.maker
    }

    Column {
        id: head
        width: parent.width
        Row {
            height: 48
            leftPadding: 16
            rightPadding: 16
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Transcript"
                font: Theme.inter(14, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                objectName: "transcriptHint"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.width - 32 - 8 - 80)
                text: transcriptModel.hint
                font: Theme.inter(12, Font.Normal)
                color: transcriptModel.hasAnchor ? Theme.accentText : Theme.textMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Divider1 { width: parent.width }
    }

    ListView {
        id: list
        objectName: "turnList"
        anchors.top: head.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        spacing: 16
        topMargin: 14
        bottomMargin: 14
        boundsBehavior: Flickable.StopAtBounds
        model: transcriptModel.turns
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        property bool opened: false

        delegate: Column {
            id: turn
            required property var modelData
            required property int index
            objectName: "turn"
            x: 16
            width: list.width - 32
            spacing: 4

            Row {
                spacing: 8
                Rectangle {
                    objectName: "speakerMark"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 2
                    color: turn.modelData.colour
                }
                Text {
                    objectName: "speakerName"
                    text: turn.modelData.name
                    textFormat: Text.PlainText
                    font: Theme.inter(12, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    text: turn.modelData.startLabel
                    font: Theme.fontMono
                    color: Theme.textMuted
                }
            }

            FlowLayout {
                width: parent.width
                spacing: 0
                lineSpacing: 2
                Repeater {
                    model: turn.modelData.words
                    Row {
                        id: cell
                        required property var modelData
                        objectName: "wordCell"
                        readonly property int flags: transcriptModel.wordFlags(modelData.start, modelData.end,
                                                                                root.maker ? root.maker.spanStart : 0,
                                                                                root.maker ? root.maker.spanEnd : 0,
                                                                                root.maker ? root.maker.playhead : 0,
                                                                                transcriptModel.anchor)
                        readonly property bool inside: (flags & 1) !== 0
                        readonly property bool atPlayhead: (flags & 2) !== 0
                        readonly property bool anchored: (flags & 4) !== 0
                        height: 22
                        spacing: 0

                        TrimEdge { visible: (cell.flags & 8) !== 0 }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: wordText.implicitWidth + 4
                            height: 20
                            radius: 3
                            color: cell.atPlayhead ? Theme.accent
                                   : cell.anchored ? Qt.rgba(1, 0x6A / 255, 0x3D / 255, 0.18) : "transparent"
                            Text {
                                id: wordText
                                objectName: "word"
                                anchors.centerIn: parent
                                text: cell.modelData.text
                                textFormat: Text.PlainText
                                font: Theme.inter(13, Font.Normal)
                                color: cell.atPlayhead ? Theme.textOnAccent
                                       : cell.inside ? Theme.textPrimary : Theme.textMuted
                            }
                            MouseArea {
                                objectName: "wordArea"
                                anchors.fill: parent
                                onClicked: mouse => transcriptModel.click(cell.modelData.start, cell.modelData.end,
                                                                          (mouse.modifiers & Qt.ShiftModifier) !== 0)
                            }
                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                // At the pointer: the platform may not know where the cursor is.
                                onTapped: eventPoint => {
                                    wordMenu.word = cell.modelData
                                    const at = parent.mapToItem(root, eventPoint.position.x, eventPoint.position.y)
                                    wordMenu.popup(at.x, at.y)
                                }
                            }
                        }
                        Item { width: 2; height: 22 }
                        TrimEdge { visible: (cell.flags & 16) !== 0 }
                    }
                }
            }
        }

        Component.onCompleted: Qt.callLater(() => {
            const first = transcriptModel.openingTurn()
            if (first >= 0) list.positionViewAtIndex(first, ListView.Beginning)
            list.opened = true
        })
    }

    // While the video plays, the turn being spoken comes to the middle.
    Connections {
        target: transcriptModel
        function onActiveTurnChanged() {
            if (!list.opened || !root.maker || !root.maker.playing || transcriptModel.activeTurn < 0) return
            follow.stop()
            const from = list.contentY
            list.positionViewAtIndex(transcriptModel.activeTurn, ListView.Center)
            const to = list.contentY
            list.contentY = from
            follow.to = to
            follow.start()
        }
    }
    NumberAnimation {
        id: follow
        target: list
        property: "contentY"
        duration: Theme.switchDuration
        easing.type: Easing.OutQuad
    }

    Menu {
        id: wordMenu
        objectName: "wordMenu"
        property var word: null
        MenuItem {
            objectName: "startHere"
            text: "Start the clip here"
            onTriggered: if (wordMenu.word) transcriptModel.startHere(wordMenu.word.start)
        }
        MenuItem {
            objectName: "endHere"
            text: "End the clip here"
            onTriggered: if (wordMenu.word) transcriptModel.endHere(wordMenu.word.end)
        }
    }
}
