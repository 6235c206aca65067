import QtQuick
import Vantrel

// A page's document buttons: "Undo rewrite" while a rewrite can be undone,
// and "Copy all" with its "Copied" mark.
Row {
    id: root
    property WritingTabModel tab: null
    spacing: 8

    VLButton {
        objectName: "undoRewrite"
        visible: root.tab !== null && root.tab.canUndo
        kind: "ghost"
        text: "Undo rewrite"
        onClicked: root.tab.undoRewrite()
    }
    VLButton {
        objectName: "copyAll"
        text: root.tab && root.tab.copied === "all" ? "Copied" : "Copy all"
        symbol: root.tab && root.tab.copied === "all" ? "checkmark" : "doc.on.doc"
        onClicked: root.tab.copyAll()
    }
}
