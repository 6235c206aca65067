import QtQuick
import QtQuick.Controls
import Vantrel

// A long silence inside the clip: cut or kept, and a click to change that.
Item {
    id: root
    objectName: "transcriptPause"
    property QtObject column: null
    property int row: -1
    property int item: -1
    property var pause: ({})
    readonly property bool removed: pause.removed === true
    property string text: label.text

    implicitWidth: chip.width + 4
    implicitHeight: 22

    Rectangle {
        id: chip
        anchors.verticalCenter: parent.verticalCenter
        width: label.implicitWidth + 10
        height: 18
        radius: 4
        color: root.removed ? Theme.dangerSoft : Theme.bgControl
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: root.pause.help || label.text
        Keys.onReturnPressed: if (root.column) root.column.clickItem(root.row, root.item)
        Keys.onEnterPressed: if (root.column) root.column.clickItem(root.row, root.item)
        FocusOutline { shown: chip.activeFocus; cornerRadius: 4 }
        Text {
            id: label
            anchors.centerIn: parent
            text: root.pause.label || ""
            textFormat: Text.PlainText
            font: Theme.fontMonoSmall
            color: Theme.textMuted
        }
        Rectangle {
            visible: root.removed
            x: label.x
            width: label.width
            y: label.y + label.height / 2
            height: 1
            color: Theme.danger
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: if (root.column) root.column.clickItem(root.row, root.item)
            ToolTip.visible: containsMouse
            ToolTip.text: root.pause.help || ""
            ToolTip.delay: 600
        }
    }
}
