import QtQuick
import Vantrel

// A placeholder in a clip card's shape with a spinner, where a clip still
// being found will appear.
Item {
    id: root
    objectName: "skeletonCard"
    Accessible.ignored: true
    implicitHeight: picture.height + 10 + bars.height

    Rectangle {
        id: picture
        width: root.width
        height: Math.round(root.width * 16 / 9)
        radius: 16
        color: Theme.bgSurface
        border.width: 1
        border.color: Theme.lineStrong
        Spinner {
            anchors.centerIn: parent
            size: 14
            line: 2
            color: Theme.accent
            track: Theme.bgHover
        }
    }
    Column {
        id: bars
        y: picture.height + 10
        width: root.width
        spacing: 6
        Rectangle {
            width: Math.max(0, root.width - 28)
            height: 12
            radius: 4
            color: Theme.bgControl
        }
        Rectangle {
            width: 60
            height: 10
            radius: 4
            color: Theme.bgControl
        }
    }
}
