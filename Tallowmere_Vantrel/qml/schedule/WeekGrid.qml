import QtQuick
import QtQuick.Layouts
import Vantrel

// The shown week as day columns crossed by hour rows. Each cell shows the
// events of its slots and takes dropped clip ids, which become drafts at the
// cell's day and hour.
Column {
    id: root
    objectName: "weekGrid"
    property ScheduleTabModel model: null
    property Component slotEditor: null

    readonly property real labelWidth: 48
    readonly property int dayCount: root.model ? root.model.days.length : 0
    readonly property real dayWidth: dayCount > 0 ? (width - labelWidth) / dayCount : 0

    // Day headers.
    Row {
        id: header
        Item { width: root.labelWidth; height: 1 }
        Repeater {
            model: root.model ? root.model.days : []
            Item {
                required property var modelData
                objectName: "dayHeader_" + modelData.index
                width: root.dayWidth
                height: headerText.implicitHeight + 18
                VDivider1 { height: parent.height }
                Column {
                    id: headerText
                    x: 10
                    y: 10
                    Text {
                        text: modelData.weekday
                        textFormat: Text.PlainText
                        font: Theme.fontSmallMedium
                        color: Theme.textMuted
                    }
                    Text {
                        objectName: "dayNumber"
                        text: modelData.dayNumber
                        textFormat: Text.PlainText
                        font: Theme.fontHeading
                        color: modelData.today ? Theme.accentText : Theme.textPrimary
                    }
                }
            }
        }
    }
    Divider1 { width: root.width }

    // Hour rows.
    Repeater {
        model: root.model ? root.model.hours : []
        Column {
            id: hourRow
            required property var modelData
            required property int index
            readonly property int hour: modelData
            Row {
                Item {
                    width: root.labelWidth
                    height: Math.max(64, rowCells.height)
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        y: 8
                        text: (hourRow.hour < 10 ? "0" : "") + hourRow.hour + ":00"
                        textFormat: Text.PlainText
                        font: Theme.fontMonoSmall
                        color: Theme.textMuted
                    }
                }
                Row {
                    id: rowCells
                    // Every cell of a row is as tall as its fullest one.
                    readonly property real tallest: Math.max(72, ...Array.from(children).map(c => c.natural || 0))
                    Repeater {
                        model: root.model ? root.model.days : []
                        Cell {
                            required property var modelData
                            width: root.dayWidth
                            height: rowCells.tallest
                            tab: root.model
                            slotEditor: root.slotEditor
                            dayIndex: modelData.index
                            hour: hourRow.hour
                        }
                    }
                }
            }
            Divider1 {
                width: root.width
                visible: hourRow.index < (root.model ? root.model.hours.length - 1 : 0)
            }
        }
    }

    component Cell: Rectangle {
        id: cell
        property ScheduleTabModel tab: null
        property Component slotEditor: null
        property int dayIndex: 0
        property int hour: 0
        readonly property string key: cell.tab ? cell.tab.cellKeyAt(dayIndex, hour, cell.tab.revision) : ""
        readonly property bool targeted: cell.tab !== null && cell.tab.dropCell !== "" && cell.tab.dropCell === key
        objectName: "cell_" + dayIndex + "_" + hour
        readonly property real natural: events.implicitHeight + 8
        color: targeted ? Theme.accentSoft : "transparent"

        VDivider1 { height: parent.height }
        DashedOutline {
            anchors.fill: parent
            anchors.margins: 3
            visible: cell.targeted
            cornerRadius: 6
            color: Theme.accent
        }
        Column {
            id: events
            x: 4
            y: 4
            width: parent.width - 8
            spacing: 4
            Repeater {
                // The model's revision is passed in so that every change of
                // the tab's model reads the cell again. An event stays while
                // its clip stays in the cell (with its popover and the editor
                // in it); only what it shows follows the change.
                model: cell.tab ? cell.tab.cellClipIds(cell.dayIndex, cell.hour, cell.tab.revision) : []
                SlotEvent {
                    required property string modelData
                    width: events.width
                    event: cell.tab ? cell.tab.cellEvent(cell.dayIndex, cell.hour, modelData, cell.tab.revision) : ({})
                    tab: cell.tab
                    slotEditor: cell.slotEditor
                }
            }
        }
        DropArea {
            anchors.fill: parent
            keys: ["text/plain"]
            onEntered: cell.tab.dropTargeted(true, cell.key)
            onExited: cell.tab.dropTargeted(false, cell.key)
            onDropped: (drop) => {
                const ids = drop.hasText ? [drop.text] : []
                if (cell.tab.dropClips(ids, cell.dayIndex, cell.hour)) drop.accept(Qt.CopyAction)
            }
        }
    }
}
