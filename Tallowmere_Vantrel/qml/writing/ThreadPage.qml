import QtQuick
import QtQuick.Layouts
import Vantrel

// The X thread: each post with its count against 280.
DocCard {
    id: root
    objectName: "threadPage"
    property WritingTabModel tab: null
    title: "X thread"
    note: "Each post up to 280 characters"
    ask: Component { RewriteBar { tab: root.tab } }
    trailing: Component { DocumentActions { tab: root.tab } }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: root.tab ? root.tab.thread.length : 0
            delegate: ColumnLayout {
                id: postBlock
                required property int index
                readonly property string value: root.tab.thread[index] || ""
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        text: "Post " + (postBlock.index + 1)
                        textFormat: Text.PlainText
                        font: Theme.fontSmallMedium
                        color: Theme.textSecondary
                    }
                    Item { Layout.fillWidth: true }
                    CharCount {
                        count: CopyCounts.characters(postBlock.value)
                        limit: 280
                    }
                }
                TextEditorBox {
                    objectName: "threadPost"
                    minHeight: 70
                    text: postBlock.value
                    onEdited: (text) => root.tab.setThreadPost(postBlock.index, text)
                }
            }
        }
    }
}
