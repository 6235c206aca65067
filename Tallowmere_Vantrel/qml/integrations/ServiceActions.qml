import QtQuick
import QtQuick.Layouts
import Vantrel

// A publishing service's action area: with a key, its key and account chips,
// the last error and the buttons; without one, "Add key" and the sign-up
// link; under either, the key form while it is open for this service.
ColumnLayout {
    id: root
    property var row: ({})
    property IntegrationsPaneModel model

    Layout.fillWidth: true
    spacing: 10

    FlowLayout {
        objectName: "keyAndAccounts"
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        visible: root.row.hasKey === true
        spacing: 6
        lineSpacing: 6
        KeyChip {
            text: root.row.shownKey || ""
        }
        Repeater {
            model: root.row.hasKey === true ? root.row.accounts : []
            delegate: AccountChip {
                required property var modelData
                symbol: modelData.symbol
                name: modelData.name
                healthy: modelData.healthy
                tooltip: modelData.tooltip
            }
        }
    }
    HelpText {
        objectName: "serviceError"
        Layout.fillWidth: true
        visible: root.row.hasKey === true && root.row.error !== ""
        text: root.row.error || ""
        kind: "error"
    }
    RowLayout {
        objectName: "serviceButtons"
        Layout.fillWidth: true
        visible: root.row.hasKey === true
        spacing: 6
        VLButton {
            objectName: "makeDefault"
            visible: root.row.isDefault !== true
            kind: "secondary"
            size: "sm"
            text: "Make default"
            onClicked: root.model.makeDefault(root.row.service)
        }
        VLButton {
            objectName: "checkAgain"
            kind: "ghost"
            size: "sm"
            text: root.row.busy === true ? "Checking" : "Check again"
            onClicked: root.model.check(root.row.service)
        }
        VLButton {
            objectName: "replaceKey"
            kind: "ghost"
            size: "sm"
            text: "Replace key"
            onClicked: root.model.openForm(root.row.service)
        }
        Item { Layout.fillWidth: true }
        VLButton {
            objectName: "removeKey"
            kind: "ghost"
            size: "sm"
            text: "Remove key"
            onClicked: root.model.askRemove(root.row.service)
        }
    }

    RowLayout {
        objectName: "addKeyRow"
        visible: root.row.hasKey !== true && root.row.editing !== true
        spacing: 12
        VLButton {
            objectName: "addKey"
            kind: "secondary"
            size: "sm"
            symbol: "key"
            text: "Add key"
            onClicked: root.model.openForm(root.row.service)
        }
        OutLink {
            visible: (root.row.signUpAddress || "") !== ""
            title: root.row.signUpText || ""
            url: root.row.signUpAddress || ""
            affiliate: root.row.affiliate === true
        }
    }

    ColumnLayout {
        objectName: "keyForm"
        Layout.fillWidth: true
        visible: root.row.editing === true
        spacing: 0
        FieldLabel {
            Layout.fillWidth: true
            text: root.row.keyLabel || ""
        }
        VLTextField {
            objectName: "keyField"
            Layout.fillWidth: true
            mono: true
            placeholder: root.row.keyPlaceholder || ""
            input.echoMode: TextInput.Password
            text: root.model ? root.model.keyText : ""
            onTextEdited: root.model.keyText = text
            onAccepted: root.model.connectService(root.row.service)
        }
        FieldLabel {
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: root.row.isPostiz === true
            text: "Self-hosted address"
            optional: true
        }
        VLTextField {
            objectName: "postizBaseField"
            Layout.fillWidth: true
            visible: root.row.isPostiz === true
            mono: true
            placeholder: root.model ? root.model.postizPlaceholder : ""
            text: root.model ? root.model.postizBase : ""
            onTextEdited: root.model.postizBase = text
        }
        HelpText {
            objectName: "keyHelp"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: (root.row.error || "") !== ""
                  ? root.row.error
                  : "Kept in your keyring. Never written to project files, logs or prompts."
            kind: (root.row.error || "") !== "" ? "error" : "normal"
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Item { Layout.fillWidth: true }
            VLButton {
                objectName: "cancelKey"
                kind: "ghost"
                size: "sm"
                text: "Cancel"
                onClicked: root.model.closeForm()
            }
            VLButton {
                objectName: "connectKey"
                kind: "secondary"
                size: "sm"
                text: "Connect"
                onClicked: root.model.connectService(root.row.service)
            }
        }
    }
}
