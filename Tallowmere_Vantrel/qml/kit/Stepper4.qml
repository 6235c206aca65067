import QtQuick
import Vantrel

// Numbered steps in a line: done steps checked, the current one filled,
// the rest as rings, with short connectors between them.
Row {
    id: root
    property var steps: []
    property int current: 0

    spacing: 8

    Repeater {
        model: root.steps
        delegate: Row {
            id: step
            required property int index
            required property var modelData
            readonly property bool done: index < root.current
            readonly property bool isCurrent: index === root.current
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: "Step " + (index + 1) + ", " + modelData
                             + (done ? ", done" : isCurrent ? ", current" : "")

            Rectangle {
                objectName: "connector"
                anchors.verticalCenter: parent.verticalCenter
                visible: step.index > 0
                width: 28
                height: 1
                color: Theme.lineStrong
            }
            Rectangle {
                objectName: "mark"
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                radius: 11
                color: step.done ? Theme.okSoft : step.isCurrent ? Theme.accent : "transparent"
                border.width: step.isCurrent ? 0 : 1.5
                border.color: step.done ? Theme.ok : Theme.lineHover
                KitIcon {
                    anchors.centerIn: parent
                    visible: step.done
                    symbol: "checkmark"
                    size: 9
                    width: 9
                    height: 9
                    color: Theme.ok
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    visible: !step.done
                    text: step.index + 1
                    font: Theme.fontCaption
                    color: step.isCurrent ? Theme.textOnAccent : Theme.textMuted
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: step.modelData
                font: Theme.fontSmallMedium
                color: step.isCurrent ? Theme.textPrimary : Theme.textMuted
            }
        }
    }
}
