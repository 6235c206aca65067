import QtQuick
import QtQuick.Controls
import Vantrel

// One clip that has no post yet: its poster place, title, hook score and
// length, and a handle. It is dragged onto a time of the calendar; the drag
// carries the clip id as plain text.
Rectangle {
    id: root
    property var row: ({})
    // The episode's controller, whose poster cache draws the clip.
    property QtObject controller: null
    readonly property bool hovering: hover.hovered

    objectName: "tray_" + (row.clipId || "")
    implicitHeight: content.implicitHeight + 16
    radius: 12
    color: Theme.bgSurface
    border.width: 1
    border.color: hovering ? Theme.lineStrong : Theme.lineSubtle

    HoverHandler { id: hover }
    ToolTip.visible: hovering
    ToolTip.delay: 600
    ToolTip.text: "Drag onto a time"

    Row {
        id: content
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 10
        Rectangle {
            objectName: "poster"
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 46
            radius: 4
            color: Theme.bgRaised
            clip: true
            PosterImage {
                anchors.fill: parent
                controller: root.controller
                clipId: root.row.clipId || ""
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 26 - handle.width - 20
            Text {
                objectName: "trayTitle"
                width: parent.width
                text: root.row.title || ""
                textFormat: Text.PlainText
                font: Theme.fontSmallMedium
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "trayDetail"
                width: parent.width
                text: root.row.detail || ""
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textMuted
                wrapMode: Text.Wrap
            }
        }
        KitIcon {
            id: handle
            anchors.verticalCenter: parent.verticalCenter
            symbol: "line.3.horizontal"
            size: 11
            width: 11
            height: 11
            color: Theme.textMuted
        }
    }

    // The drag image: the title on a small chip, kept behind the row's own
    // fill so it can be grabbed without being seen.
    Rectangle {
        id: chip
        z: -1
        x: 12
        y: 12
        width: Math.min(chipText.implicitWidth + 16, root.width - 24)
        height: chipText.implicitHeight + 16
        radius: 8
        color: Theme.bgRaised
        Text {
            id: chipText
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 16
            text: root.row.title || ""
            textFormat: Text.PlainText
            font: Theme.fontSmallMedium
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
    }
    DragHandler {
        target: null
        onActiveChanged: if (active) chip.grabToImage(result => {
            root.Drag.imageSource = result.url
            root.Drag.active = true
        })
    }
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.CopyAction
    Drag.mimeData: ({ "text/plain": root.row.clipId || "" })
    Drag.onDragFinished: root.Drag.active = false
}
