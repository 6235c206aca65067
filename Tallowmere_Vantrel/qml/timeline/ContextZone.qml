import QtQuick
import Vantrel

// Shows that the source video goes on beyond the clip's edge. Takes no clicks.
Item {
    id: root
    property bool endEdge: false

    height: 44
    Accessible.ignored: true

    Canvas {
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = 6
            const w = width - 1, h = height - 1
            ctx.beginPath()
            ctx.roundedRect(0.5, 0.5, w, h, r, r)
            ctx.fillStyle = "#09090B"
            ctx.fill()
            ctx.setLineDash([3, 3])
            ctx.lineWidth = 1
            ctx.strokeStyle = "#34343D"
            ctx.stroke()
        }
        onWidthChanged: requestPaint()
    }
    Column {
        anchors.centerIn: parent
        spacing: 2
        KitIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: root.endEdge ? "arrow.right" : "arrow.left"
            size: 10
            width: 10
            height: 10
            color: "#8A8A94"
        }
        Text {
            text: "More"
            textFormat: Text.PlainText
            font: Theme.fontCaption
            color: "#8A8A94"
        }
    }
}
