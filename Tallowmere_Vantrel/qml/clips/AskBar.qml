import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The request bar: Moments or Story, the prompt field that asks the agent,
// the line that explains Story, and idea chips that fill the field.
Rectangle {
    id: root
    objectName: "askBar"
    property ClipsTabModel tab: null

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Theme.bgSurface
    border.width: 1
    border.color: Theme.lineSubtle

    Component.onCompleted: if (tab) tab.applyAskEnvironment()

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Segmented {
                objectName: "askMode"
                options: root.tab ? root.tab.askModes : []
                selection: root.tab ? root.tab.askMode : "moments"
                onSelected: (value) => root.tab.askMode = value
                ToolTip.visible: hovered.hovered
                ToolTip.delay: 600
                ToolTip.text: "Moments finds more clips. Story makes one clip from parts anywhere in the video."
                HoverHandler { id: hovered }
            }
            PromptBar {
                objectName: "askField"
                Layout.fillWidth: true
                compact: true
                text: root.tab ? root.tab.ask : ""
                placeholder: root.tab ? root.tab.placeholder : ""
                agentName: root.tab ? root.tab.agentName : ""
                working: root.tab ? root.tab.agentRunning : false
                onEdited: (text) => root.tab.ask = text
                onSend: root.tab.sendRequest()
            }
        }
        Text {
            objectName: "storyText"
            Layout.fillWidth: true
            visible: root.tab !== null && root.tab.askMode === "story"
            text: root.tab ? root.tab.storyText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.fontSmall
            color: Theme.textMuted
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignTop
                Layout.preferredHeight: 28
                verticalAlignment: Text.AlignVCenter
                text: "Try"
                font: Theme.fontSmall
                color: Theme.textMuted
            }
            Flow {
                objectName: "ideas"
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: root.tab ? root.tab.ideas : []
                    delegate: ChipToggle {
                        required property string modelData
                        objectName: "ideaChip"
                        text: modelData
                        on: root.tab.ask === modelData
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "Put this in the prompt"
                        onClicked: root.tab.chooseIdea(modelData)
                    }
                }
            }
        }
    }
}
