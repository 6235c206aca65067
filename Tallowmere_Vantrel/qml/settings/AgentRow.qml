import QtQuick
import Vantrel

// One agent tool's row: its badge and status line, "Default" when it is the
// default, and the control its sign-in state calls for.
SettingsRow {
    id: root
    objectName: "agentRow"

    property var row: ({})
    property SettingsModel model

    title: row.name || ""
    detail: row.statusLine || ""
    leading: BadgeIcon {
        letter: root.row.letter || ""
        size: 36
    }
    trailing: Row {
        spacing: 8
        StatusChip {
            objectName: "defaultChip"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.row.isDefault === true
            text: "Default"
            tone: Tone.Neutral
            plain: true
        }
        Spinner {
            objectName: "agentSpinner"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.row.state === "pending"
            size: 14
            line: 2
            color: Theme.accent
            track: Theme.bgHover
        }
        VLButton {
            objectName: "installButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.row.state === "notInstalled"
            kind: "secondary"
            size: "sm"
            symbol: "arrow.down.to.line"
            text: "Install"
            onClicked: root.model.install(root.row.agent)
        }
        VLButton {
            objectName: "signInButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.row.state === "signedOut"
            kind: "secondary"
            size: "sm"
            text: "Sign in"
            onClicked: root.model.signIn(root.row.agent)
        }
        StatusChip {
            objectName: "connectedChip"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.row.state === "signedIn"
            text: "Connected"
            tone: Tone.Ready
        }
        MoreMenu {
            objectName: "agentMenu"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.row.state === "signedIn"
            label: "More"
            items: {
                const agent = root.row.agent
                const list = []
                if (root.row.isDefault !== true)
                    list.push({ title: "Make default", icon: "checkmark.circle",
                                action: function() { root.model.makeDefault(agent) } })
                list.push({ title: "Sign in again", icon: "person.crop.circle",
                            action: function() { root.model.signIn(agent) } })
                return list
            }
        }
    }
}
