import QtQuick
import QtQuick.Layouts
import Vantrel

// Asks the episode's agent to change this clip in plain words, and follows
// its run: the request, the last activity lines, the working row and the reply.
ColumnLayout {
    id: root
    property ToolPanelModel model: null
    property QtObject session: null
    property QtObject controller: null
    readonly property QtObject agent: controller ? controller.agent : null
    readonly property bool running: agent !== null && agent.isRunning
    readonly property var activity: agent ? agent.activity : []
    readonly property var shownActivity: activity.slice(Math.max(activity.length - 8, 0))
    readonly property string agentName: model ? model.agentName : "Claude Code"
    readonly property string summary: controller ? controller.agentSummary : ""
    readonly property string lastAsk: session ? session.lastAsk : ""
    // The text in the prompt bar; starts empty each time the panel is made.
    property string ask: ""

    spacing: 22

    function send() {
        if (root.model && root.model.send(root.ask)) root.ask = ""
    }
    function iconOf(kind) {
        return kind === "done" ? "checkmark" : kind === "problem" ? "exclamationmark.triangle" : "arrow.right"
    }
    function colourOf(kind) {
        return kind === "done" ? Theme.ok : kind === "problem" ? Theme.warn : Theme.textMuted
    }

    PanelHint {
        objectName: "askHint"
        text: root.model ? root.model.askHint : ""
    }
    FlowLayout {
        objectName: "suggestions"
        Layout.fillWidth: true
        spacing: 6
        lineSpacing: 6
        Repeater {
            model: root.model ? root.model.suggestions : []
            delegate: ChipToggle {
                required property string modelData
                objectName: "suggestion"
                text: modelData
                on: false
                onClicked: root.ask = modelData
            }
        }
    }
    Item {
        objectName: "askBubble"
        visible: root.lastAsk !== ""
        Layout.fillWidth: true
        implicitHeight: bubbleText.implicitHeight + 20
        Rectangle {
            anchors.right: parent.right
            width: Math.min(bubbleText.implicitWidth + 24, parent.width - 30)
            height: parent.height
            radius: 12
            color: Theme.bgRaised
            // The corner by the panel's edge is sharper, as a speech bubble's.
            Rectangle {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: 12
                height: 12
                radius: 4
                color: Theme.bgRaised
            }
            Text {
                id: bubbleText
                objectName: "bubbleText"
                x: 12
                y: 10
                width: parent.width - 24
                text: root.lastAsk
                textFormat: Text.PlainText
                font: Theme.fontBody
                color: Theme.textPrimary
                wrapMode: Text.Wrap
            }
        }
    }
    ColumnLayout {
        objectName: "activityList"
        visible: root.running || root.activity.length > 0
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: root.shownActivity
            delegate: RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 10
                Item {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 2
                    width: 14
                    height: 14
                    KitIcon {
                        anchors.centerIn: parent
                        symbol: root.iconOf(modelData.kind)
                        size: 11
                        width: 11
                        height: 11
                        color: root.colourOf(modelData.kind)
                    }
                }
                Text {
                    objectName: "activityText"
                    Layout.fillWidth: true
                    text: modelData.text
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
        }
        RowLayout {
            objectName: "workingRow"
            visible: root.running
            spacing: 10
            Spinner { size: 12; line: 2; color: Theme.accent; track: Theme.bgHover }
            Text {
                text: root.agentName + " is working"
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textSecondary
            }
        }
    }
    Rectangle {
        objectName: "replyCard"
        visible: root.summary !== "" && !root.running
        Layout.fillWidth: true
        implicitHeight: replyText.implicitHeight + 20
        radius: 12
        color: Theme.bgSurface
        border.width: 1
        border.color: Theme.lineSubtle
        Text {
            id: replyText
            objectName: "replyText"
            x: 12
            y: 10
            width: parent.width - 24
            text: root.summary
            textFormat: Text.PlainText
            font: Theme.fontBody
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
    }
    PromptBar {
        objectName: "askPrompt"
        Layout.fillWidth: true
        text: root.ask
        placeholder: root.model ? root.model.askPlaceholder : ""
        agentName: root.agentName
        working: root.running
        compact: false
        tall: true
        stop: function() { if (root.agent) root.agent.stop() }
        onEdited: (text) => root.ask = text
        onSend: root.send()
    }
}
