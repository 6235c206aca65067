import QtQuick
import Vantrel

// The box of a field: fill, a border that shows focus and errors, and a soft
// halo while focused. The content inside sets `focused` from its own focus.
Item {
    id: root
    property bool invalid: false
    property bool small: false
    property bool multiline: false
    property real radius: 8
    property bool focused: false
    default property alias content: holder.data

    readonly property real effectiveRadius: small ? 6 : radius
    readonly property real verticalPadding: multiline ? 8 : 0
    readonly property real minimumHeight: small ? 28 : 32

    property color borderColor: invalid ? Theme.danger : focused ? Theme.accent : Theme.lineHover
    property color haloColor: focused ? Theme.accentSoft : "transparent"
    Behavior on borderColor { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }
    Behavior on haloColor { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }

    implicitWidth: holder.childrenRect.width + 20
    implicitHeight: Math.max(minimumHeight, holder.childrenRect.height + 2 * verticalPadding)

    Rectangle {
        objectName: "halo"
        anchors.fill: parent
        anchors.margins: -3
        radius: root.effectiveRadius + 3
        color: root.haloColor
    }
    Rectangle {
        objectName: "box"
        anchors.fill: parent
        radius: root.effectiveRadius
        color: Theme.bgControl
        border.width: 1
        border.color: root.borderColor
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: root.verticalPadding
        anchors.bottomMargin: root.verticalPadding
    }
}
