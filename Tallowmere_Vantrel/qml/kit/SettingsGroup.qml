import QtQuick
import QtQuick.Layouts
import Vantrel

// Rows stacked in one rounded group, a rule between neighbouring rows only.
Item {
    id: root
    default property alias rows: column.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    Layout.fillWidth: true

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.bgSurface
    }
    Column {
        id: column
        width: root.width
        // The one-point gaps hold the rules; the Column skips empty children.
        spacing: 1
    }
    Repeater {
        model: column.visibleChildren.length
        delegate: Divider1 {
            required property int index
            readonly property Item row: column.visibleChildren[index]
            readonly property bool first: {
                for (let i = 0; i < column.visibleChildren.length; ++i) {
                    const c = column.visibleChildren[i]
                    if (c.width > 0 && c.height > 0) return c === row
                }
                return true
            }
            objectName: "rule"
            visible: !first && row.width > 0 && row.height > 0
            width: root.width
            y: row.y - 1
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.lineSubtle
    }
}
