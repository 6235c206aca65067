import QtQuick
import QtQuick.Layouts
import Vantrel

// The dashed panel that invites a dropped video. It only draws: the owner of
// the drop target passes `over` while a drag is above it.
Item {
    id: root
    property string title: ""
    property string hint: ""
    property bool over: false
    property bool horizontal: true
    property alias trailing: trailingHolder.data

    property color fill: over ? Theme.accentSoft : Theme.bgPanel
    property color borderColor: over ? Theme.accent : Theme.lineHover
    Behavior on fill { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }
    Behavior on borderColor { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }
    onBorderColorChanged: border.requestPaint()

    readonly property real textWidth: horizontal
        ? Math.max(0, width - 24 - 44 - 16 - 16 - trailingHolder.width - 24)
        : Math.max(0, width - 80)

    implicitWidth: horizontal ? 24 + 44 + 16 + Math.max(titleText.implicitWidth, 200) + 16 + trailingHolder.width + 24
                              : 80 + Math.max(44, titleText.implicitWidth, trailingHolder.width)
    implicitHeight: horizontal ? 40 + Math.max(44, texts.height, trailingHolder.height)
                               : 80 + 44 + 10 + texts.height + 10 + 4 + trailingHolder.height
    Layout.fillWidth: true

    Rectangle {
        objectName: "panel"
        anchors.fill: parent
        radius: 16
        color: root.fill
    }
    Canvas {
        id: border
        objectName: "border"
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 1.5
            ctx.strokeStyle = root.borderColor
            ctx.setLineDash([5 / 1.5, 4 / 1.5])
            ctx.lineDashOffset = 0
            ctx.lineCap = "butt"
            ctx.lineJoin = "miter"
            ctx.beginPath()
            // Inset by half the line so the stroke stays inside the panel.
            ctx.roundedRect(0.75, 0.75, width - 1.5, height - 1.5, 16 - 0.75, 16 - 0.75)
            ctx.stroke()
        }
    }

    Rectangle {
        id: icon
        objectName: "icon"
        width: 44
        height: 44
        radius: 22
        color: Theme.accentSoft
        x: root.horizontal ? 24 : (root.width - 44) / 2
        y: root.horizontal ? (root.height - 44) / 2 : 40
        KitIcon {
            anchors.centerIn: parent
            symbol: "square.and.arrow.down"
            size: 19
            width: 19
            height: 19
            color: Theme.accentText
        }
    }
    Column {
        id: texts
        width: root.textWidth
        x: root.horizontal ? icon.x + 44 + 16 : 40
        y: root.horizontal ? (root.height - height) / 2 : icon.y + 44 + 10
        spacing: root.horizontal ? 2 : 10
        Text {
            textFormat: Text.PlainText
            id: titleText
            width: parent.width
            text: root.title
            font: Theme.inter(15, Font.DemiBold)
            color: Theme.textPrimary
            horizontalAlignment: root.horizontal ? Text.AlignLeft : Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            objectName: "hint"
            width: parent.width
            text: root.hint
            font: Theme.fontSmall
            color: Theme.textMuted
            horizontalAlignment: root.horizontal ? Text.AlignLeft : Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
    Item {
        id: trailingHolder
        width: childrenRect.width
        height: childrenRect.height
        x: root.horizontal ? root.width - 24 - width : (root.width - width) / 2
        y: root.horizontal ? (root.height - height) / 2 : texts.y + texts.height + 10 + 4
    }
}
