import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The integrations screen: the publishing services with their keys and
// accounts, and the stock-video key. Keys live only in the key store; the
// services are asked again each time the screen comes on screen.
Rectangle {
    id: root

    property QtObject appModel: null
    color: Theme.bgWindow
    readonly property IntegrationsPaneModel model: pane

    IntegrationsPaneModel {
        id: pane
        objectName: "integrationsModel"
        appModel: root.appModel
    }
    Component.onCompleted: pane.refreshAll()
    // The removal question follows the model; closing it any way keeps the key.
    Connections {
        target: pane
        function onConfirmRemoveChanged() {
            if (pane.confirmRemove !== "") removeDialog.open()
            else if (removeDialog.visible) removeDialog.close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        WindowBar {
            path: "Integrations"
        }

        VLPage {
            objectName: "integrationsPage"
            narrow: true
            topSpace: 28

            PageHead {
                title: "Integrations"
                subtitle: "Schedule clips through your own publishing account. Vantrel never signs in to your social accounts, and keys stay in your keyring."
            }
            SectionHead {
                title: "Publishing"
                detail: "Pick one as the default. You can choose another for any batch."
            }
            SettingsGroup {
                objectName: "publishingGroup"
                Repeater {
                    // One block per service, kept while its values change.
                    model: pane.services.length
                    delegate: ProviderBlock {
                        required property int index
                        readonly property var modelData: pane.services[index] || ({})
                        letter: modelData.letter
                        name: modelData.name
                        badge: modelData.badge
                        meta: modelData.meta
                        statusText: modelData.statusText
                        statusTone: modelData.statusTone
                        showActions: modelData.showActions
                        ServiceActions {
                            row: modelData
                            model: pane
                        }
                    }
                }
            }

            SectionHead {
                Layout.topMargin: 32
                title: "Stock footage"
                detail: pane.stockDetail
            }
            SettingsGroup {
                objectName: "stockGroup"
                ProviderBlock {
                    letter: "Px"
                    name: "Pexels"
                    meta: "Free stock video with a free API key · Search it from the B-roll tool in the editor"
                    statusText: pane.stockKeyShown !== "" ? "Connected" : "Not connected"
                    statusTone: pane.stockKeyShown !== "" ? Tone.Ready : Tone.Neutral
                    RowLayout {
                        objectName: "stockKeyRow"
                        Layout.fillWidth: true
                        visible: pane.stockKeyShown !== ""
                        spacing: 6
                        KeyChip { text: pane.stockKeyShown }
                        Item { Layout.fillWidth: true }
                        VLButton {
                            objectName: "removeStockKey"
                            kind: "ghost"
                            size: "sm"
                            text: "Remove key"
                            onClicked: pane.removeStockKey()
                        }
                    }
                    ColumnLayout {
                        objectName: "stockEntry"
                        Layout.fillWidth: true
                        visible: pane.stockKeyShown === "" && pane.addingStockKey
                        spacing: 6
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            VLTextField {
                                objectName: "stockField"
                                Layout.fillWidth: true
                                small: true
                                placeholder: "Paste your Pexels API key"
                                input.echoMode: TextInput.Password
                                text: pane.stockText
                                onTextEdited: pane.stockText = text
                            }
                            VLButton {
                                objectName: "cancelStockKey"
                                kind: "ghost"
                                size: "sm"
                                text: "Cancel"
                                onClicked: pane.cancelStockKey()
                            }
                            VLButton {
                                objectName: "saveStockKey"
                                kind: "secondary"
                                size: "sm"
                                text: "Save"
                                onClicked: pane.saveStockKey()
                            }
                        }
                        HelpText {
                            objectName: "stockMessage"
                            Layout.fillWidth: true
                            visible: pane.stockMessage !== ""
                            text: pane.stockMessage
                            kind: "error"
                        }
                    }
                    RowLayout {
                        objectName: "stockAddRow"
                        visible: pane.stockKeyShown === "" && !pane.addingStockKey
                        spacing: 12
                        VLButton {
                            objectName: "addStockKey"
                            kind: "secondary"
                            size: "sm"
                            symbol: "key"
                            text: "Add key"
                            onClicked: pane.addStockKey()
                        }
                        OutLink {
                            title: pane.stockLinkTitle
                            url: pane.stockLinkAddress
                        }
                    }
                }
            }

            Text {
                objectName: "affiliateNote"
                Layout.topMargin: 16
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: "Affiliate links earn Vantrel a commission at no cost to you. Providers are listed by fit, not by commission."
                font: Theme.fontSmall
                color: Theme.textMuted
                wrapMode: Text.Wrap
            }
        }
    }

    WindowDialog {
        id: removeDialog
        objectName: "removeKeyDialog"
        title: pane.confirmTitle
        message: "Scheduled posts stay scheduled with the service. You can add the key again later."
        onClosed: pane.keepKey()
        buttons: [
            VLButton {
                objectName: "keepKey"
                text: "Keep it"
                onClicked: removeDialog.close()
            },
            VLButton {
                objectName: "confirmRemoveKey"
                kind: "danger"
                text: "Remove key"
                onClicked: pane.removeConfirmed()
            }
        ]
    }
}
