import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The clips not yet on the calendar, "Fill week", and the agent's plan:
// used when one is loaded, else asked for.
ColumnLayout {
    id: root
    objectName: "trayColumn"
    property ScheduleTabModel model: null
    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: 32
        spacing: 6
        Text {
            text: "Not scheduled"
            textFormat: Text.PlainText
            font: Theme.inter(13, Font.DemiBold)
            color: Theme.textPrimary
        }
        Text {
            objectName: "trayCount"
            text: root.model ? root.model.unscheduledCount : 0
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.textMuted
        }
        Item { Layout.fillWidth: true }
        VLButton {
            objectName: "fillWeek"
            kind: "ghost"
            size: "sm"
            symbol: "wand.and.stars"
            text: "Fill week"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Puts one clip a day at 09:00, best hook first"
            onClicked: root.model.fillWeek()
        }
    }

    Column {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: root.model ? root.model.tray : []
            TrayRow {
                required property var modelData
                width: parent.width
                row: modelData
                controller: root.model ? root.model.controller : null
            }
        }
    }

    Text {
        Layout.fillWidth: true
        text: "Drag a clip onto a time. Fill week puts one a day at 09:00."
        textFormat: Text.PlainText
        font: Theme.fontSmall
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }

    VLButton {
        objectName: "trayPlanButton"
        visible: root.model !== null && root.model.trayAction !== ""
        kind: root.model && root.model.trayAction === "usePlan" ? "secondary" : "ghost"
        size: "sm"
        symbol: "sparkles"
        text: root.model ? root.model.trayActionText : ""
        onClicked: root.model.trayAction === "usePlan" ? root.model.applyPlan() : root.model.suggestPlan()
    }
}
