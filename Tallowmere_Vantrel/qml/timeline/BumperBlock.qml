import QtQuick
import Vantrel

// The intro or outro on the line: a few stills of its video, a badge with its
// length, and a click that plays the line from the point clicked.
Item {
    id: root
    property string title: ""
    property url url
    property real length: 0
    property bool active: false
    property string badge: ""
    property string help: ""
    signal clicked(real x)

    height: 44
    readonly property int frames: Math.max(1, Math.min(6, Math.round(length)))

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: "#24242B"
        clip: true
        opacity: 0.85
        Row {
            Repeater {
                model: root.frames
                VideoFrame {
                    width: root.width / root.frames
                    height: 44
                    at: root.length * (index + 0.5) / root.frames
                    url: root.url
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: "transparent"
        border.width: root.active ? 1.5 : 1
        border.color: root.active ? "#7CB2FF" : "#24406B"
    }
    Rectangle {
        x: 4
        y: 4
        height: 16
        width: badgeRow.implicitWidth + 10
        radius: 4
        color: "#121D31"
        Row {
            id: badgeRow
            x: 5
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            KitIcon { symbol: "film"; size: 9; width: 9; height: 9; color: "#7CB2FF"; anchors.verticalCenter: parent.verticalCenter }
            Text { text: root.badge; textFormat: Text.PlainText; font: Theme.fontCaption; color: "#7CB2FF" }
        }
    }
    HoverHandler { id: hover }
    Loader { active: hover.hovered; sourceComponent: TimelineHelp { text: root.help } }
    MouseArea { anchors.fill: parent; onClicked: (mouse) => root.clicked(mouse.x) }
}
