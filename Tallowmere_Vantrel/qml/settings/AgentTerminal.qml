import QtQuick
import QtQuick.Layouts
import Vantrel

// Under the agents: an install's command (or, without npm, the one that brings
// Node.js and npm), shown before anything runs, and the terminal running an
// install or sign-in. A new pane (and so a new run) comes with each new run
// number; its end asks the agents again, and a failed install says why.
ColumnLayout {
    id: root
    property SettingsModel model

    spacing: 12
    visible: model && (model.installAgent !== "" || model.hasTerminal)

    Rectangle {
        objectName: "installConfirm"
        Layout.fillWidth: true
        visible: root.model && root.model.installAgent !== ""
        implicitHeight: confirmColumn.implicitHeight + 24
        radius: 8
        color: Theme.bgSurface
        border.width: 1
        border.color: Theme.lineSubtle
        ColumnLayout {
            id: confirmColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            Text {
                objectName: "installLead"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: !root.model ? ""
                      : root.model.needsRuntime ? root.model.runtimeText
                      : "Installing " + root.model.installName + " runs this command:"
                font: Theme.fontSmallMedium
                color: Theme.textPrimary
                wrapMode: Text.Wrap
            }
            // Selectable, so it can also be copied into a terminal of one's own.
            TextEdit {
                objectName: root.model && root.model.needsRuntime ? "runtimeCommand" : "installCommand"
                Layout.fillWidth: true
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                text: !root.model ? "" : root.model.needsRuntime ? root.model.runtimeCommandLine
                                                                  : root.model.installCommandLine
                font: Theme.fontMonoSmall
                color: Theme.textSecondary
                selectionColor: Theme.accent
                wrapMode: TextEdit.WrapAnywhere
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Item { Layout.fillWidth: true }
                VLButton {
                    objectName: "cancelInstall"
                    kind: "ghost"
                    size: "sm"
                    text: "Cancel"
                    onClicked: root.model.cancelInstall()
                }
                VLButton {
                    objectName: "runInstall"
                    visible: root.model && !root.model.needsRuntime
                    kind: "secondary"
                    size: "sm"
                    text: "Install"
                    onClicked: root.model.confirmInstall()
                }
                // sudo asks for the password in the pane.
                VLButton {
                    objectName: "runRuntimeButton"
                    visible: root.model && root.model.needsRuntime
                    kind: "secondary"
                    size: "sm"
                    text: "Run it here"
                    onClicked: root.model.installRuntime()
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: root.model && root.model.hasTerminal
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
            text: root.model ? root.model.terminalStatus : ""
            font: Theme.fontSmall
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 150
        visible: root.model && root.model.hasTerminal
        Repeater {
            model: root.model && root.model.hasTerminal ? [root.model.terminalRun] : []
            delegate: TerminalFrame {
                required property int modelData
                readonly property var job: root.model.terminalCommand()
                width: parent.width
                height: 150
                program: job.program || ""
                arguments: job.arguments || []
                onExited: (status) => root.model.terminalEnded(status)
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
    VLButton {
        objectName: "retryInstallButton"
        visible: root.model && root.model.installProblem !== ""
        kind: "secondary"
        size: "sm"
        text: "Try again"
        onClicked: root.model.retryInstall()
    }
}
