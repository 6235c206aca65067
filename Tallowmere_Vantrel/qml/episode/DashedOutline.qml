import QtQuick

// A one-point dashed border inside a rounded rectangle: dashes along the
// straight edges, the corners drawn whole.
Canvas {
    id: root
    property real cornerRadius: 6
    property color color: "white"
    property real dash: 4
    property real gap: 3

    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onVisibleChanged: if (visible) requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const r = Math.min(cornerRadius, width / 2, height / 2)
        const a = 0.5, w = width - 0.5, h = height - 0.5
        ctx.strokeStyle = root.color
        ctx.lineWidth = 1
        ctx.beginPath()
        function dashed(x0, y0, x1, y1) {
            const length = Math.hypot(x1 - x0, y1 - y0)
            if (length <= 0) return
            const dx = (x1 - x0) / length, dy = (y1 - y0) / length
            for (let s = 0; s < length; s += dash + gap) {
                const e = Math.min(s + dash, length)
                ctx.moveTo(x0 + dx * s, y0 + dy * s)
                ctx.lineTo(x0 + dx * e, y0 + dy * e)
            }
        }
        dashed(a + r, a, w - r, a)
        dashed(w, a + r, w, h - r)
        dashed(w - r, h, a + r, h)
        dashed(a, h - r, a, a + r)
        ctx.moveTo(w - r, a); ctx.arcTo(w, a, w, a + r, r)
        ctx.moveTo(w, h - r); ctx.arcTo(w, h, w - r, h, r)
        ctx.moveTo(a + r, h); ctx.arcTo(a, h, a, h - r, r)
        ctx.moveTo(a, a + r); ctx.arcTo(a, a, a + r, a, r)
        ctx.stroke()
    }
}
