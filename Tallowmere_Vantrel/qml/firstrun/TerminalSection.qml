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
            objectName: "terminalSpinner"
            visible: root.model && root.model.terminalBusy
            size: 12
            line: 2
            color: Theme.accent
            track: Theme.bgHover
        }
        Text {
            objectName: "terminalStatus"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.model ? (root.model.needsRuntime ? root.model.runtimeText : root.model.terminalStatus) : ""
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

    // Without Node.js and npm the install cannot run: their command is shown
    // and runs in the pane when asked (sudo asks for the password there).
    RowLayout {
        objectName: "runtimeOffer"
        Layout.fillWidth: true
        visible: root.model && root.model.needsRuntime
        spacing: 8
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: commandText.implicitHeight + 16
            radius: 6
            color: Theme.bgPanel
            border.width: 1
            border.color: Theme.lineSubtle
            TextEdit {
                id: commandText
                objectName: "runtimeCommand"
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                text: root.model ? root.model.runtimeCommandLine : ""
                font: Theme.fontMono
                color: Theme.textPrimary
                selectionColor: Theme.accent
            }
        }
        VLButton {
            objectName: "runRuntimeButton"
            kind: "primary"
            size: "sm"
            text: "Run it here"
            onClicked: root.model.installRuntime()
        }
    }

    // As tall as the page leaves it, at least a few rows: after a failed
    // install the way on and the page's footer stay in the window.
    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 80
        Layout.preferredHeight: 80
        visible: root.model && !root.model.needsRuntime
        Repeater {
            // One pane per run; it only exists while the section is shown.
            model: root.visible && root.model && !root.model.needsRuntime ? [root.model.terminalRun] : []
            delegate: TerminalFrame {
                required property int modelData
                readonly property var job: root.model.terminalCommand()
                width: parent.width
                height: parent.height
                program: job.program || ""
                arguments: job.arguments || []
                onExited: (status) => root.model.recheckAfterExit(job.kind || "", job.agent || "", status)
            }
        }
    }

    HelpText {
        objectName: "installProblem"
        Layout.fillWidth: true
        visible: root.model && root.model.installProblem !== ""
        kind: "error"
        text: root.model ? root.model.installProblem : ""
    }

    RowLayout {
        Layout.fillWidth: true
        visible: root.model && (root.model.installProblem !== "" || root.model.needsRuntime)
        spacing: 8
        VLButton {
            objectName: "retryInstallButton"
            visible: root.model && root.model.installProblem !== ""
            kind: "secondary"
            size: "sm"
            text: "Try again"
            onClicked: root.model.retryInstall()
        }
        VLButton {
            objectName: "continueWithoutAgentButton"
            kind: "ghost"
            size: "sm"
            text: "Continue without an agent"
            onClicked: root.model.continueWithoutAgent()
        }
    }
}
