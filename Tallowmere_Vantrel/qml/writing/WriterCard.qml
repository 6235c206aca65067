import QtQuick
import QtQuick.Layouts
import Vantrel

// Stands in for the pages while the episode has no copy: the writer at work,
// or an offer to start it with the reason when it can't start.
Card {
    id: root
    objectName: "writerCard"
    property WritingTabModel tab: null
    padding: 24
    fill: Theme.bgSurface
    stroke: Theme.lineSubtle

    RowLayout {
        width: parent.width
        spacing: 16
        StepMark {
            visible: root.tab !== null && root.tab.writerWriting
            stepState: "active"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "writerHeading"
                text: root.tab && root.tab.writerWriting ? "Writing the posts" : "Nothing written yet"
                textFormat: Text.PlainText
                font: Theme.fontHeading
                color: Theme.textPrimary
            }
            Text {
                objectName: "writerDetail"
                Layout.fillWidth: true
                text: !root.tab ? ""
                      : root.tab.writerWriting
                        ? root.tab.agentName + " is writing a post per clip and platform, titles, show notes, chapters, a newsletter and an X thread."
                        : root.tab.agentName + " writes the posts after it finds the clips. You can start it now."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.fontBody
                color: Theme.textMuted
            }
        }
        ColumnLayout {
            visible: root.tab !== null && !root.tab.writerWriting
            spacing: 6
            VLButton {
                objectName: "writePosts"
                Layout.alignment: Qt.AlignRight
                kind: "primary"
                text: "Write posts"
                symbol: "sparkles"
                onClicked: root.tab.startWriter()
            }
            Text {
                objectName: "writeMessage"
                Layout.alignment: Qt.AlignRight
                visible: root.tab !== null && root.tab.writeMessage !== ""
                text: root.tab ? root.tab.writeMessage : ""
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.danger
            }
        }
    }
}
