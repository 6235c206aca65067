import QtQuick
import Vantrel

// A quarter arc turning once every 0.9 s over a full ring; still at angle 0
// while reduce motion is on.
Item {
    id: root
    property real size: 14
    property real line: 2
    property color color: Theme.accent
    property color track: Theme.bgHover

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.ignored: true

    Canvas {
        id: ring
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = root.line
            ctx.lineCap = "butt"
            ctx.strokeStyle = root.track
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, (root.size - root.line) / 2, 0, 2 * Math.PI)
            ctx.stroke()
        }
    }
    Canvas {
        id: arc
        anchors.fill: parent
        rotation: 0
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = root.line
            ctx.lineCap = "round"
            ctx.strokeStyle = root.color
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, (root.size - root.line) / 2, 0, Math.PI / 2)
            ctx.stroke()
        }
        NumberAnimation on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: !Theme.reduceMotion && root.visible
            onRunningChanged: if (!running) arc.rotation = 0
        }
    }
    onColorChanged: arc.requestPaint()
    onTrackChanged: ring.requestPaint()
    onLineChanged: { ring.requestPaint(); arc.requestPaint() }
    onSizeChanged: { ring.requestPaint(); arc.requestPaint() }
}
