import QtQuick
import QtQuick.Layouts
import Vantrel

// The agent page's terminal: what it is doing, the pane running the job's
// command, and for a sign-in the way to run the log-in again. A new pane
// (and so a new run of the command) comes with each new run number.
ColumnLayout {
    id: root
    property FirstRunModel model

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Spinner {
            size: 12
            line: 2
            color: Theme.accent
            track: Theme.bgHover
        }
        Text {
            objectName: "terminalStatus"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.model ? root.model.terminalStatus : ""
            font: Theme.fontSmall
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
        VLButton {
            objectName: "openBrowserAgain"
            visible: root.model && root.model.terminalKind === "signIn"
            kind: "ghost"
            size: "sm"
            text: "Open browser again"
            onClicked: root.model.openBrowserAgain()
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 150
        Repeater {
            // One pane per run; it only exists while the section is shown.
            model: root.visible && root.model ? [root.model.terminalRun] : []
            delegate: TerminalFrame {
                required property int modelData
                readonly property var job: root.model.terminalCommand()
                width: parent.width
                height: 150
                program: job.program || ""
                arguments: job.arguments || []
                onExited: root.model.recheckAfterExit(job.kind || "", job.agent || "")
            }
        }
    }
}
