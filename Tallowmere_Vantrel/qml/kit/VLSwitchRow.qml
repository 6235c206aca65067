import QtQuick
import Vantrel

// A setting row: the caller's label, then a switch at the trailing end.
// Only the switch takes clicks.
Item {
    id: root
    property bool checked: false
    default property alias label: labelHolder.data

    implicitWidth: labelHolder.childrenRect.width + 12 + knob.width
    implicitHeight: Math.max(labelHolder.childrenRect.height, knob.height)

    Item {
        id: labelHolder
        anchors.left: parent.left
        anchors.right: knob.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        height: childrenRect.height
    }
    SwitchKnob {
        id: knob
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        on: root.checked
        onToggle: root.checked = !root.checked
    }
}
