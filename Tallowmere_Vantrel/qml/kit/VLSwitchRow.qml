import QtQuick
import Vantrel

// A setting row: the caller's label, then a switch at the trailing end.
// Only the switch takes clicks. `checked` is the owner's value; the user's
// change comes out through `toggled` and the owner writes it back.
Item {
    id: root
    property bool checked: false
    default property alias label: labelHolder.data
    signal toggled(bool checked)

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
        objectName: "switchKnob"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        on: root.checked
        onToggle: root.toggled(!root.checked)
    }
}
