import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One agent tool: its choice mark, name, plan and state, and what can be
// done about its state (install, sign in, wait, or nothing: connected).
AbstractButton {
    id: root
    objectName: "agentTile"

    // {agent, name, letter, plan, stateTexts}
    property var agent: ({})
    // "pending", "notInstalled", "signedOut" or "signedIn"
    property string state: "pending"
    property bool selected: false
    signal picked()
    signal installPressed()
    signal signInPressed()

    implicitHeight: row.implicitHeight + 32
    padding: 0
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: agent.name || ""
    Accessible.checked: selected
    onClicked: picked()

    background: Rectangle {
        radius: 12
        color: Theme.bgSurface
        border.width: root.selected ? 1.5 : 1
        border.color: root.selected ? Theme.accent : Theme.lineSubtle
        FocusOutline {
            shown: root.visualFocus
            cornerRadius: 12
        }
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14
            RadioMark { on: root.selected }
            BadgeIcon {
                letter: root.agent.letter || ""
                size: 36
                ember: false
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "agentName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.agent.name || ""
                    font: Theme.fontBodyMedium
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "agentLine"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: (root.agent.plan || "") + " · " + (root.agent.stateTexts ? root.agent.stateTexts[root.state] : "")
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    elide: Text.ElideRight
                }
            }
            VLButton {
                objectName: "installButton"
                visible: root.state === "notInstalled"
                kind: "secondary"
                size: "sm"
                symbol: "arrow.down.to.line"
                text: "Install"
                onClicked: root.installPressed()
            }
            VLButton {
                objectName: "signInButton"
                visible: root.state === "signedOut"
                kind: "secondary"
                size: "sm"
                text: "Sign in"
                onClicked: root.signInPressed()
            }
            Spinner {
                objectName: "checkingSpinner"
                visible: root.state === "pending"
                size: 14
                line: 2
                color: Theme.accent
                track: Theme.bgHover
            }
            StatusChip {
                objectName: "connectedChip"
                visible: root.state === "signedIn"
                text: "Connected"
                tone: Tone.Ready
            }
        }
    }
}
