import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A scrolling page body with the standard margins; `narrow` keeps the content
// to a 780-pt reading column in the middle of the page.
ScrollView {
    id: root
    property bool narrow: false
    property real topSpace: 28
    default property alias content: column.data

    readonly property real columnWidth: narrow ? Math.min(780, Math.max(0, width - 64)) : Math.max(0, width - 64)

    Layout.fillWidth: true
    Layout.fillHeight: true
    contentWidth: availableWidth
    contentHeight: column.implicitHeight + topSpace + 40

    Item {
        width: root.availableWidth
        implicitHeight: column.implicitHeight + root.topSpace + 40
        ColumnLayout {
            id: column
            x: (parent.width - width) / 2
            y: root.topSpace
            width: root.columnWidth
            spacing: 0
        }
    }
}
