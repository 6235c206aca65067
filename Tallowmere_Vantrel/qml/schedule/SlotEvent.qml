import QtQuick
import QtQuick.Controls
import Vantrel

// One clip's event on the calendar: its title, time and state. A click
// selects the clip and opens its slot editor when the tab has one; the event
// can be dragged to another cell.
AbstractButton {
    id: root
    property var event: ({})
    property ScheduleTabModel tab: null
    property Component slotEditor: null
    property bool open: false

    readonly property var looks: ({
        done: [Theme.infoSoft, Theme.infoLine],
        failed: [Theme.dangerSoft, Theme.dangerLine],
        unknown: [Theme.warnSoft, Theme.warnLine],
        waiting: [Theme.bgControl, Theme.lineStrong]
    })
    readonly property var look: looks[event.group] || looks.waiting

    objectName: "event_" + (event.clipId || "")
    implicitHeight: label.implicitHeight + 12
    clip: true
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: event.accessibleName || ""
    onClicked: {
        if (tab) tab.openSlot(event.clipId)
        if (slotEditor) open = true
    }

    background: Rectangle {
        radius: 8
        color: root.look[0]
        border.width: event.selected ? 1.5 : 1
        border.color: event.selected ? Theme.accent : root.look[1]
    }
    contentItem: Column {
        id: label
        leftPadding: 8
        rightPadding: 8
        topPadding: 6
        bottomPadding: 6
        spacing: 2
        Text {
            objectName: "eventTitle"
            width: root.width - 16
            text: root.event.title || ""
            textFormat: Text.PlainText
            font: Theme.inter(11, Font.DemiBold)
            color: Theme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            spacing: 4
            Text {
                objectName: "eventTime"
                anchors.verticalCenter: parent.verticalCenter
                text: root.event.time || ""
                textFormat: Text.PlainText
                font: Theme.fontMonoSmall
                color: Theme.textMuted
            }
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "eventStateSymbol"
                visible: root.event.group === "done" || root.event.group === "failed" || root.event.group === "unknown"
                symbol: root.event.group === "done" ? "checkmark.circle" : "exclamationmark.triangle"
                size: 10
                width: 10
                height: 10
                color: root.event.group === "failed" ? Theme.danger
                     : root.event.group === "unknown" ? Theme.warn : Theme.textMuted
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "eventWord"
                visible: root.event.group === "done" || root.event.group === "unknown"
                text: root.event.word || ""
                textFormat: Text.PlainText
                font: Theme.fontCaption
                color: root.event.group === "unknown" ? Theme.warn : Theme.textMuted
            }
            Repeater {
                model: root.event.group === "waiting" ? (root.event.symbols || []) : []
                KitIcon {
                    required property string modelData
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: modelData
                    size: 9
                    width: 9
                    height: 9
                    color: Theme.textMuted
                }
            }
        }
    }

    // Dragging the event offers its clip id as plain text.
    DragHandler {
        id: dragger
        target: null
        onActiveChanged: if (active) root.grabToImage(result => {
            dragItem.Drag.imageSource = result.url
            dragItem.Drag.active = true
        })
    }
    Item {
        id: dragItem
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        Drag.mimeData: ({ "text/plain": root.event.clipId || "" })
        Drag.onDragFinished: dragItem.Drag.active = false
    }

    Popup {
        id: popover
        objectName: "slotEditorPopover"
        visible: root.open
        // Beside the event where the window has room, else on its other
        // side; the margins keep it inside the window as a last resort. Read
        // again as the editor loads (the popover's width changes then).
        x: {
            const window = root.Window.window
            const wide = popover.width
            if (!window || wide <= 0) return root.width + 6
            const right = root.mapToItem(null, root.width, 0).x
            return right + 6 + wide + popover.margins <= window.width ? root.width + 6 : -6 - wide
        }
        y: 0
        padding: 0
        margins: 8
        background: Rectangle {
            radius: 10
            color: Theme.bgRaised
            border.width: 1
            border.color: Theme.lineStrong
        }
        contentItem: Loader {
            active: root.open && root.slotEditor !== null
            sourceComponent: root.slotEditor
            onLoaded: {
                if ("model" in item) item.model = root.tab
                if ("clipId" in item) item.clipId = root.event.clipId || ""
            }
        }
    }
}
