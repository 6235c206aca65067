import QtQuick
import QtQuick.Layouts
import Vantrel

// The episode's titles, each with its count against 100 and its own copy button.
DocCard {
    id: root
    objectName: "titlesPage"
    property WritingTabModel tab: null
    title: "Titles"
    note: "For the full episode"
    ask: Component { RewriteBar { tab: root.tab } }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: root.tab ? root.tab.titles.length : 0
            delegate: RowLayout {
                id: titleRow
                required property int index
                readonly property string value: root.tab.titles[index] || ""
                Layout.fillWidth: true
                spacing: 8
                VLTextField {
                    objectName: "titleField"
                    Layout.fillWidth: true
                    text: titleRow.value
                    onTextEdited: root.tab.setTitle(titleRow.index, text)
                }
                CharCount {
                    count: CopyCounts.characters(titleRow.value)
                    limit: 100
                }
                VLButton {
                    objectName: "copyTitle"
                    kind: "ghost"
                    size: "sm"
                    iconOnly: true
                    symbol: root.tab.copied === "title" + titleRow.index ? "checkmark" : "doc.on.doc"
                    Accessible.name: "Copy"
                    onClicked: root.tab.copyTitle(titleRow.index)
                }
            }
        }
    }
}
