import QtQuick
import QtQuick.Layouts
import Vantrel

// One section of a style panel: a header of the title, the change mark while
// the section is marked, and an optional note; then the section's controls.
ColumnLayout {
    id: root
    property string title: ""
    property string note: ""
    property bool marked: false
    property string markText: "Changed"
    property string markHelp: "This setting differs from the preset as it was when you opened it."
    signal reset()
    default property alias content: body.data

    spacing: 10
    Layout.fillWidth: true

    RowLayout {
        id: header
        Layout.fillWidth: true
        spacing: 6
        // In a narrow column the title and the note give way (elided) before
        // the header could push the section wider than its column.
        // The natural widths come from metrics: an elided text's own implicit
        // width can shrink with it and then never grow back.
        TextMetrics { id: titleMetrics; font: titleText.font; text: root.title }
        Text {
            id: titleText
            objectName: "sectionTitle"
            readonly property real natural: Math.ceil(titleMetrics.advanceWidth) + 1
            Layout.fillWidth: true
            Layout.preferredWidth: natural
            Layout.maximumWidth: natural
            Layout.minimumWidth: Math.min(natural, 24)
            text: root.title
            textFormat: Text.PlainText
            font: Theme.inter(12, Font.DemiBold)
            color: Theme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        ChangedMarkLabel {
            id: mark
            objectName: "changedMark"
            visible: root.marked
            text: root.markText
            onReset: root.reset()
            HoverHandler { id: markHover }
            PlainToolTip { text: root.markHelp; shown: markHover.hovered }
        }
        Item { visible: !noteText.visible; Layout.fillWidth: true; Layout.minimumWidth: 6 }
        Text {
            id: noteText
            objectName: "sectionNote"
            visible: root.note !== ""
            // It takes only what the title and the mark leave, so it gives way first.
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.minimumWidth: 0
            text: root.note
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.textMuted
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    ColumnLayout {
        id: body
        Layout.fillWidth: true
        spacing: 10
    }
}
