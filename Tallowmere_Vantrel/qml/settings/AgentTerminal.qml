import QtQuick
import QtQuick.Layouts
import Vantrel

// Under the agents: an install's command, shown before anything runs, and the
// terminal running an install or sign-in. A new pane (and so a new run)
// comes with each new run number; its end asks the agents again.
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
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: root.model ? "Installing " + root.model.installName + " runs this command:" : ""
                font: Theme.fontSmallMedium
                color: Theme.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "installCommand"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: root.model ? root.model.installCommandLine : ""
                font: Theme.fontMonoSmall
                color: Theme.textSecondary
                wrapMode: Text.WrapAnywhere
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
                    kind: "secondary"
                    size: "sm"
                    text: "Install"
                    onClicked: root.model.confirmInstall()
                }
            }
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
                onExited: root.model.terminalEnded()
            }
        }
    }
}
