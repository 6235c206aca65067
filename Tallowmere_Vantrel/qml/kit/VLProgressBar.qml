import QtQuick
import Vantrel

// A 4-pt bar: the done share in accent over a track; a dot at 0.
Item {
    id: root
    property real value: 0

    readonly property real shown: isFinite(value) ? Math.min(Math.max(value, 0), 1) : 0

    implicitWidth: 120
    implicitHeight: 4
    height: 4
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Kit.percentLabel(value)

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: Theme.bgHover
    }
    Rectangle {
        objectName: "fill"
        width: Math.max(root.shown * root.width, 4)
        height: 4
        radius: 2
        color: Theme.accent
    }
}
