import QtQuick
import Vantrel

// An on/off switch. The owner keeps the value: a click, Space or Return
// emits `toggle` and the knob follows the new `on`.
Item {
    id: root
    property bool on: false
    signal toggle()

    implicitWidth: 34
    implicitHeight: 20
    width: 34
    height: 20
    activeFocusOnTab: true
    Keys.onSpacePressed: root.toggle()
    Keys.onReturnPressed: root.toggle()
    Keys.onEnterPressed: root.toggle()
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: on
    Accessible.description: on ? qsTr("On") : qsTr("Off")
    Accessible.onPressAction: root.toggle()

    property color trackColor: on ? Theme.accent : Theme.bgRaised
    property color borderColor: on ? Theme.accent : Theme.lineHover
    property color knobColor: on ? Theme.textOnAccent : Theme.textSecondary
    Behavior on trackColor { ColorAnimation { duration: Theme.switchDuration; easing.type: Easing.OutQuad } }
    Behavior on borderColor { ColorAnimation { duration: Theme.switchDuration; easing.type: Easing.OutQuad } }
    Behavior on knobColor { ColorAnimation { duration: Theme.switchDuration; easing.type: Easing.OutQuad } }

    FocusOutline {
        shown: root.activeFocus
        cornerRadius: root.height / 2
    }
    Rectangle {
        objectName: "track"
        anchors.fill: parent
        radius: height / 2
        color: root.trackColor
        border.width: 1
        border.color: root.borderColor
    }
    Rectangle {
        objectName: "knob"
        width: 14
        height: 14
        radius: 7
        y: 3
        x: root.on ? root.width - 14 - 3 : 3
        color: root.knobColor
        Behavior on x { NumberAnimation { duration: Theme.switchDuration; easing.type: Easing.OutQuad } }
    }
    TapHandler { onTapped: root.toggle() }
}
