import QtQuick
import QtQuick.Layouts
import Vantrel

// The chapters: each start (not editable here) with its title, then what the
// copy check finds wrong with them.
DocCard {
    id: root
    objectName: "chaptersPage"
    property WritingTabModel tab: null
    title: "Chapters"
    note: "Paste into the YouTube description"
    ask: Component { RewriteBar { tab: root.tab } }
    trailing: Component { DocumentActions { tab: root.tab } }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: root.tab ? root.tab.chapters.length : 0
            delegate: RowLayout {
                id: chapterRow
                required property int index
                readonly property var chapter: root.tab.chapters[index] || ({})
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "chapterStart"
                    Layout.preferredWidth: 56
                    text: chapterRow.chapter.label || ""
                    textFormat: Text.PlainText
                    font: Theme.fontMono
                    color: Theme.textMuted
                }
                VLTextField {
                    objectName: "chapterTitle"
                    Layout.fillWidth: true
                    text: chapterRow.chapter.title || ""
                    onTextEdited: root.tab.setChapterTitle(chapterRow.index, text)
                }
            }
        }
        HelpText {
            objectName: "chaptersIssue"
            visible: root.tab !== null && root.tab.chaptersIssue !== ""
            kind: "error"
            text: root.tab ? root.tab.chaptersIssue : ""
        }
    }
}
