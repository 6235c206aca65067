import QtQuick
import Vantrel

// Two thumbs over lo…hi. `lower` and `upper` are the owner's; a drag or a
// key hands the new value out through lowerMoved or upperMoved, kept
// `minimumSpan` apart and inside the track. Each thumb takes Tab; the arrows
// move it a second (ten with Shift), Page Up and Page Down a minute, Home
// and End as far as it goes.
Item {
    id: root
    property real lower: 0
    property real upper: 1
    property real lo: 0
    property real hi: 1
    property real minimumSpan: 0
    signal lowerMoved(real value)
    signal upperMoved(real value)

    implicitHeight: 20
    implicitWidth: 200

    Item {
        id: track
        objectName: "track"
        x: 8
        width: Math.max(parent.width - 16, 1)
        height: 20
        readonly property real span: root.hi - root.lo
        readonly property real xLower: span > 0 ? width * (root.lower - root.lo) / span : 0
        readonly property real xUpper: span > 0 ? width * (root.upper - root.lo) / span : 0

        Rectangle {
            width: parent.width
            height: 4
            radius: 2
            y: (parent.height - height) / 2
            color: Theme.bgHover
        }
        Rectangle {
            objectName: "chosen"
            x: track.xLower
            width: Math.max(track.xUpper - track.xLower, 0)
            height: 4
            radius: 2
            y: (parent.height - height) / 2
            color: Theme.accent
        }
        Repeater {
            model: [
                { name: "Start", upperEnd: false },
                { name: "End", upperEnd: true }
            ]
            Item {
                required property var modelData
                readonly property real value: modelData.upperEnd ? root.upper : root.lower
                objectName: "thumb" + modelData.name
                x: (modelData.upperEnd ? track.xUpper : track.xLower) - 14
                y: (track.height - 28) / 2
                width: 28
                height: 28
                Accessible.role: Accessible.Slider
                Accessible.name: modelData.name
                Accessible.description: Kit.durationLabel(value)
                activeFocusOnTab: true

                function moveTo(v) {
                    if (modelData.upperEnd)
                        root.upperMoved(SetupKit.dragUpper(v, root.lo, root.hi, root.lower, root.minimumSpan))
                    else
                        root.lowerMoved(SetupKit.dragLower(v, root.lo, root.hi, root.upper, root.minimumSpan))
                }
                Keys.onPressed: (event) => {
                    const small = (event.modifiers & Qt.ShiftModifier) ? 10 : 1
                    let target = NaN
                    if (event.key === Qt.Key_Right || event.key === Qt.Key_Up) target = value + small
                    else if (event.key === Qt.Key_Left || event.key === Qt.Key_Down) target = value - small
                    else if (event.key === Qt.Key_PageUp) target = value + 60
                    else if (event.key === Qt.Key_PageDown) target = value - 60
                    else if (event.key === Qt.Key_Home) target = root.lo
                    else if (event.key === Qt.Key_End) target = root.hi
                    if (isNaN(target)) return
                    moveTo(target)
                    event.accepted = true
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    radius: 8
                    color: Theme.textPrimary
                    border.width: 3
                    border.color: Theme.accent
                }
                FocusOutline {
                    shown: parent.activeFocus
                    cornerRadius: 8
                    anchors.margins: 4
                }
                MouseArea {
                    anchors.fill: parent
                    preventStealing: true
                    function dragTo(mouse) {
                        const x = mapToItem(track, mouse.x, mouse.y).x
                        parent.moveTo(SetupKit.sliderValue(x, track.width, root.lo, root.hi))
                    }
                    onPressed: (mouse) => {
                        parent.forceActiveFocus(Qt.MouseFocusReason)
                        dragTo(mouse)
                    }
                    onPositionChanged: (mouse) => dragTo(mouse)
                }
            }
        }
    }
}
