import QtQuick
import Vantrel

// The keyboard focus ring: an accent outline just outside the control it
// sits in, shown while `shown` holds (the control's keyboard focus).
Rectangle {
    id: root
    objectName: "focusRing"
    property bool shown: false
    property real cornerRadius: 6

    anchors.fill: parent
    anchors.margins: -Theme.focusRingGap - Theme.focusRingWidth
    radius: cornerRadius + Theme.focusRingGap + Theme.focusRingWidth
    visible: shown
    color: "transparent"
    border.width: Theme.focusRingWidth
    border.color: Theme.focusRing
}
