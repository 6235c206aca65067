import QtQuick
import QtQuick.Layouts
import Vantrel

// Step 2: the agent tool that finds the clips, installed and signed in
// through a terminal on the page before the user may go on.
ColumnLayout {
    id: root
    objectName: "agentPage"
    property FirstRunModel model
    // With a terminal the page takes the window's height: the terminal grows.
    readonly property bool fillsRoom: model !== null && model.hasTerminal && !model.needsRuntime

    spacing: 24

    PageHeader {
        title: "Pick the AI that finds your clips"
        subtitle: "Vantrel runs on a plan you already pay for. It reads your transcript, picks the moments and writes the posts. Your video never leaves this computer."
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: root.model ? root.model.agents : []
            delegate: AgentTile {
                required property var modelData
                Layout.fillWidth: true
                agent: modelData
                state: root.model.agentStates[modelData.agent] || "pending"
                selected: root.model.agentChoice === modelData.agent
                onPicked: root.model.selectAgent(modelData.agent)
                onInstallPressed: root.model.install(modelData.agent)
                onSignInPressed: root.model.signIn(modelData.agent)
            }
        }
    }

    TerminalSection {
        objectName: "terminalSection"
        Layout.fillWidth: true
        Layout.fillHeight: root.fillsRoom
        visible: root.model && root.model.hasTerminal
        model: root.model
    }

    Banner {
        objectName: "agentBanner"
        visible: root.model && !root.model.hasTerminal
        kind: "info"
        symbol: "apple.terminal"
        text: root.model ? root.model.bannerText : ""
    }

    HelpText {
        objectName: "agentMessage"
        Layout.fillWidth: true
        visible: root.model && root.model.agentMessage !== ""
        kind: "error"
        text: root.model ? root.model.agentMessage : ""
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        BackButton { onClicked: root.model.goBack() }
        Item { Layout.fillWidth: true }
        ContinueButton { onClicked: root.model.continueFromAgent() }
    }
}
