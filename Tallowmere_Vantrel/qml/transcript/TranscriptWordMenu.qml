import QtQuick
import QtQuick.Controls
import Vantrel

// The word's menu: fix its spelling or the selection's, change it back, skip
// or bring it back, start or end the clip there. Its rows come from the
// column when it opens.
Menu {
    id: root
    objectName: "transcriptWordMenu"
    property QtObject column: null
    property int row: -1
    property int item: -1
    property var rows: []

    function openFor(row, item) {
        if (!column) return
        root.row = row
        root.item = item
        root.rows = column.menuRows(row, item)
        if (root.rows.length > 0) popup()
    }

    Instantiator {
        model: root.rows
        delegate: MenuItem {
            required property var modelData
            readonly property bool divider: modelData.action === "divider"
            objectName: "wordMenuRow"
            text: divider ? "" : modelData.title
            enabled: !divider
            height: divider ? 9 : implicitHeight
            contentItem: Item {
                implicitHeight: 22
                Text {
                    visible: !divider
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.title || ""
                    textFormat: Text.PlainText
                    font: Theme.fontBody
                    color: Theme.textPrimary
                }
                Rectangle {
                    visible: divider
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: Theme.lineSubtle
                }
            }
            onTriggered: root.column.menuAction(root.row, root.item, modelData.action)
        }
        onObjectAdded: (index, object) => root.insertItem(index, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
}
