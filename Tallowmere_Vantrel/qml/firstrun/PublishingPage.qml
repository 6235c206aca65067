import QtQuick
import QtQuick.Layouts
import Vantrel

// Step 4: an optional publishing key, tested and kept in the desktop's
// Secret Service; then set-up ends. The key stays in the masked field only.
ColumnLayout {
    id: root
    objectName: "publishingPage"
    property FirstRunModel model
    readonly property bool invalid: model && model.publisherMessageKind === "error"

    spacing: 24

    PageHeader {
        title: "Schedule from Vantrel"
        subtitle: "Optional. Paste an API key from one of these services and your clips go out on the days you pick. Vantrel never signs in to your social accounts. You can also export clips to a folder."
    }

    SettingsGroup {
        objectName: "serviceList"
        Layout.fillWidth: true
        Repeater {
            model: root.model ? root.model.services : []
            delegate: ServiceRow {
                required property var modelData
                width: parent ? parent.width : 0
                service: modelData
                selected: root.model.publisher === modelData.service
                onPicked: root.model.selectPublisher(modelData.service)
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        FieldLabel {
            objectName: "keyLabel"
            Layout.fillWidth: true
            text: root.model ? root.model.keyLabel : ""
            optional: false
        }
        VLTextField {
            id: keyField
            objectName: "keyField"
            Layout.fillWidth: true
            mono: true
            invalid: root.invalid
            placeholder: root.model ? root.model.keyPlaceholder : ""
            input.echoMode: TextInput.Password
            input.passwordCharacter: "\u2022"
            onAccepted: root.model.connectAndFinish(keyField.text)
        }
        HelpText {
            objectName: "keyHelp"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: root.model && root.model.publisherMessage !== "" ? root.model.publisherMessage
                  : "Kept in your keyring. Never written to project files, logs or prompts."
            kind: root.model && root.model.publisherMessage !== "" ? root.model.publisherMessageKind : "normal"
        }
        RowLayout {
            Layout.topMargin: 8
            spacing: 8
            visible: root.model && root.model.signUpAddress !== ""
            Text {
                objectName: "signUpLink"
                textFormat: Text.PlainText
                text: root.model ? root.model.signUpText : ""
                font: Theme.fontSmallMedium
                color: Theme.accentText
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Qt.openUrlExternally(root.model.signUpAddress)
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        BackButton { onClicked: root.model.goBack() }
        Item { Layout.fillWidth: true }
        VLButton {
            objectName: "skipButton"
            kind: "ghost"
            size: "md"
            text: "Skip for now"
            onClicked: root.model.finishSetup()
        }
        VLButton {
            id: connectButton
            objectName: "connectButton"
            kind: "primary"
            size: "lg"
            text: "Connect and finish"
            onClicked: root.model.connectAndFinish(keyField.text)
            contentItem: Item {
                implicitWidth: connectLabel.implicitWidth
                implicitHeight: connectLabel.implicitHeight
                Row {
                    id: connectLabel
                    anchors.centerIn: parent
                    spacing: 6
                    Spinner {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.model && root.model.connecting
                        size: 12
                        line: 2
                        color: Theme.textOnAccent
                        track: Qt.rgba(0x1C / 255, 0x09 / 255, 0x02 / 255, 0.25)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: connectButton.text
                        font: Theme.inter(connectButton.metrics.fontSize, Font.Medium)
                        color: connectButton.foreground
                    }
                }
            }
        }
    }
}
