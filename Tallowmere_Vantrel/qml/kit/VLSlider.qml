import QtQuick
import Vantrel

// A horizontal slider for one number in lower…upper, snapping to `step`
// when it is above 0. `value` is the owner's: each change the user makes
// comes out through `moved` and the owner writes it back. `editingChanged(true)`
// comes with every drag movement or key press, `editingChanged(false)` when
// the drag ends or the key is handled. The arrow keys step, Home and End
// go to the ends.
Item {
    id: root
    property real value: 0
    property real lower: 0
    property real upper: 1
    property real step: 0
    signal editingChanged(bool editing)
    signal moved(real value)

    readonly property real trackWidth: Math.max(width - 16, 1)
    readonly property real fraction: Kit.sliderFraction(value, lower, upper)

    function setFromPointer(x) {
        moved(Kit.sliderValueAt(x, trackWidth, lower, upper, step))
    }
    function adjust(direction) {
        editingChanged(true)
        moved(Kit.sliderAdjusted(value, direction, lower, upper, step))
        editingChanged(false)
    }
    function jump(to) {
        editingChanged(true)
        moved(to)
        editingChanged(false)
    }

    implicitWidth: 200
    implicitHeight: 20
    height: 20
    Accessible.role: Accessible.Slider
    Accessible.name: Kit.sliderValueText(value)
    Accessible.onIncreaseAction: adjust(1)
    Accessible.onDecreaseAction: adjust(-1)
    activeFocusOnTab: true
    Keys.onRightPressed: adjust(1)
    Keys.onUpPressed: adjust(1)
    Keys.onLeftPressed: adjust(-1)
    Keys.onDownPressed: adjust(-1)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Home) { jump(lower); event.accepted = true }
        else if (event.key === Qt.Key_End) { jump(upper); event.accepted = true }
    }

    Item {
        id: stack
        x: 8
        width: root.trackWidth
        height: 20

        Rectangle {
            objectName: "track"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 4
            radius: 2
            color: Theme.bgHover
        }
        Rectangle {
            objectName: "fill"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width * root.fraction)
            height: 4
            radius: 2
            color: Theme.accent
        }
        Rectangle {
            objectName: "thumb"
            x: parent.width * (isFinite(root.fraction) ? root.fraction : 0) - 8
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: Theme.textPrimary
            border.width: 3
            border.color: Theme.accent
            FocusOutline {
                shown: root.activeFocus
                cornerRadius: 8
            }
        }
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => { root.editingChanged(true); root.setFromPointer(mouse.x) }
            onPositionChanged: mouse => { root.editingChanged(true); root.setFromPointer(mouse.x) }
            onReleased: root.editingChanged(false)
            onCanceled: root.editingChanged(false)
        }
    }
}
