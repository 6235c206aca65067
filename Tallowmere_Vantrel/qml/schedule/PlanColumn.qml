import QtQuick
import QtQuick.Layouts
import Vantrel

// Without a publishing service: a notice that asks for one, then the
// agent's posting plan for the week and the button that asks for it.
ColumnLayout {
    id: root
    property ScheduleTabModel model: null
    property QtObject controller: null
    spacing: 20

    Banner {
        objectName: "connectBanner"
        Layout.fillWidth: true
        kind: "info"
        symbol: "calendar.badge.clock"
        title: "Connect a publisher to schedule"
        text: "Paste an API key from Publora, Upload-Post or Postiz in Integrations and your clips post themselves on the days you pick. Or export everything to a folder and post it yourself."
        VLButton {
            objectName: "openIntegrations"
            kind: "primary"
            size: "md"
            text: "Open Integrations"
            onClicked: root.model.openIntegrations()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Column {
            Layout.alignment: Qt.AlignBottom
            spacing: 2
            Text {
                text: "Posting plan"
                textFormat: Text.PlainText
                font: Theme.fontHeading
                color: Theme.textPrimary
            }
            Text {
                text: "When to post each clip, so the week has a steady rhythm. Works without a publisher."
                textFormat: Text.PlainText
                font: Theme.fontBody
                color: Theme.textMuted
            }
        }
        Item { Layout.fillWidth: true }
        Row {
            Layout.alignment: Qt.AlignBottom
            visible: root.model !== null && root.model.planning
            spacing: 8
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                size: 14
                line: 2
                color: Theme.accent
                track: Theme.bgHover
            }
            Text {
                objectName: "planningText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model ? root.model.agentName + " is planning" : ""
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textSecondary
            }
        }
        VLButton {
            objectName: "planButton"
            Layout.alignment: Qt.AlignBottom
            visible: root.model !== null && !root.model.planning
            kind: "secondary"
            size: "md"
            symbol: "sparkles"
            text: root.model ? root.model.planButtonText : ""
            onClicked: root.model.planWeek()
        }
    }

    HelpText {
        objectName: "planMessage"
        Layout.fillWidth: true
        visible: root.model !== null && root.model.message !== ""
        kind: "error"
        text: root.model ? root.model.message : ""
    }

    PlanWeek {
        Layout.fillWidth: true
        visible: root.model !== null && root.model.hasPlanPosts
        columns: root.model ? root.model.planColumns : []
        controller: root.controller
    }

    Card {
        objectName: "planPlaceholder"
        Layout.fillWidth: true
        visible: root.model !== null && !root.model.hasPlanPosts
        padding: 20
        fill: Theme.bgSurface
        stroke: Theme.lineSubtle
        Text {
            width: parent.width
            text: root.model ? root.model.agentName + " can suggest a posting order and days from the hook scores and topics. Nothing is posted." : ""
            textFormat: Text.PlainText
            font: Theme.fontBody
            color: Theme.textMuted
            wrapMode: Text.Wrap
        }
    }
}
