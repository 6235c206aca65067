import QtQuick
import Vantrel

// Where a clip (or one of its story parts) begins or ends among the words.
Item {
    objectName: "trimEdge"
    implicitWidth: 6
    implicitHeight: 22
    Accessible.ignored: true
    Rectangle {
        anchors.centerIn: parent
        width: 2
        height: 16
        radius: 1
        color: Theme.accent
    }
}
