import QtQuick
import QtQuick.Layouts
import Vantrel

// A rounded card around its content; stretches to the width it is given.
Item {
    id: root
    property real padding: 16
    property color fill: Theme.bgSurface
    property color stroke: Theme.lineSubtle
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding
    Layout.fillWidth: true

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.fill
    }
    Item {
        id: holder
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: childrenRect.height
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: root.stroke
    }
}
