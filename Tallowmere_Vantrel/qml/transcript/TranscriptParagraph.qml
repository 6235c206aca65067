import QtQuick
import QtQuick.Controls
import Vantrel

// One speaker's run of words and pauses: the story part's heading, the
// speaker row and the items flowing like running text.
Column {
    id: root
    required property int index
    required property double paragraphId
    required property string startLabel
    required property string speaker
    required property string speakerName
    required property string speakerColor
    required property string header
    required property var items
    property QtObject column: null
    property var menu: null

    objectName: "transcriptParagraph"
    leftPadding: 16
    rightPadding: 16
    spacing: 4

    Row {
        visible: root.header !== ""
        width: root.width - 32
        spacing: 8
        bottomPadding: 4
        Text {
            id: heading
            objectName: "transcriptPartHeader"
            text: root.header
            textFormat: Text.PlainText
            font: Theme.fontCaption
            color: Theme.textSecondary
        }
        Rectangle {
            anchors.verticalCenter: heading.verticalCenter
            width: Math.max(0, parent.width - heading.width - 8)
            height: 1
            color: Theme.lineSubtle
        }
    }

    TranscriptSpeakerRow {
        column: root.column
        row: root.index
        speaker: root.speaker
        name: root.speakerName
        dotColor: root.speakerColor
        startLabel: root.startLabel
    }

    FlowLayout {
        width: root.width - 32
        spacing: 0
        lineSpacing: 2
        // Made by count, each slot reading its item: the marks change several
        // times a second while the clip plays (the playing word), and the word
        // under a held click must stay the same item, not be made again.
        Repeater {
            model: root.items.length
            delegate: Loader {
                id: slot
                required property int index
                readonly property var modelData: root.items[index] || ({})
                sourceComponent: modelData.kind === "pause" ? pauseItem : wordItem
                visible: modelData.kind !== "pause" || modelData.inside
                Component {
                    id: wordItem
                    TranscriptWord {
                        column: root.column
                        menu: root.menu
                        row: root.index
                        item: slot.index
                        word: slot.modelData
                    }
                }
                Component {
                    id: pauseItem
                    TranscriptPause {
                        column: root.column
                        row: root.index
                        item: slot.index
                        pause: slot.modelData
                    }
                }
            }
        }
    }
}
