import QtQuick
import QtQuick.Controls
import Vantrel

// A terminal pane in a rounded frame, with Copy and Paste on the right
// button. The command starts when the frame is made and ends when it goes away.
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

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            menu.x = point.position.x
            menu.y = point.position.y
            menu.open()
        }
    }

    Popup {
        id: menu
        objectName: "terminalMenu"
        padding: 4
        background: Rectangle {
            radius: 8
            color: Theme.bgRaised
            border.width: 1
            border.color: Theme.lineStrong
        }
        contentItem: Column {
            MoreMenuRow {
                objectName: "terminalCopy"
                width: 120
                item: ({ title: "Copy" })
                opacity: pane.hasSelection ? 1 : 0.4
                onPicked: {
                    menu.close()
                    if (pane.hasSelection) pane.copy()
                }
            }
            MoreMenuRow {
                objectName: "terminalPaste"
                width: 120
                item: ({ title: "Paste" })
                onPicked: {
                    menu.close()
                    pane.paste()
                }
            }
        }
    }
}
