import QtQuick
import Vantrel

// A terminal pane in a rounded frame. The command starts when the frame is
// made and ends when it goes away.
Item {
    id: root
    objectName: "terminalFrame"

    property alias program: pane.program
    property alias arguments: pane.arguments
    readonly property TerminalPane pane: pane
    signal exited(var status)

    implicitWidth: 520
    implicitHeight: 180

    Rectangle {
        id: backing
        anchors.fill: parent
        radius: 8
        color: pane.backgroundColor
        clip: true
        TerminalPane {
            id: pane
            objectName: "terminalPane"
            // Clear of the rounded corners.
            x: 4
            y: 4
            width: parent.width - 8
            height: parent.height - 8
            onExited: (status) => root.exited(status)
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Theme.lineSubtle
    }
}
