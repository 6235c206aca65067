import QtQuick
import Vantrel

// A radio dot; only a mark, the row around it takes the click.
Rectangle {
    id: root
    property bool on: false

    implicitWidth: 16
    implicitHeight: 16
    width: 16
    height: 16
    radius: 8
    color: Theme.bgControl
    border.width: 1
    border.color: on ? Theme.accent : Theme.lineHover
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: width / 2
        visible: root.on
        color: Theme.accent
    }
}
