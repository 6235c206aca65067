import QtQuick
import Vantrel

// The orange bar beside the first and the last word of the clip.
Item {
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
