import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The episode's look at a glance: a sample clip, the preset it started from
// and what changed since, one row per group of settings whose button opens
// the sample in the clip editor on that tool, and the notes on what an edit
// reaches. The tab itself edits nothing.
Flickable {
    id: root
    objectName: "styleTab"
    property QtObject appModel: null
    property QtObject controller: null
    readonly property StyleTabState tabModel: tabState

    contentHeight: content.implicitHeight + 22 + 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; visible: root.contentHeight > root.height }

    StyleTabState {
        id: tabState
        controller: root.controller
    }
    ClipsTabModel {
        id: clipsModel
        controller: root.controller
    }

    RowLayout {
        id: content
        x: 32
        y: 22
        width: root.width - 64
        spacing: 48

        // The sample clip and its switcher.
        ColumnLayout {
            Layout.preferredWidth: 270
            Layout.maximumWidth: 270
            Layout.alignment: Qt.AlignTop
            spacing: 12

            Repeater {
                model: !tabState.hasClips ? null : clipsModel.processing ? clipsModel.processingCards : clipsModel.cards
                delegate: Loader {
                    id: cell
                    required property var card
                    required property string clipId
                    Layout.fillWidth: true
                    active: clipId === tabState.sampleClipId
                    visible: active
                    sourceComponent: Item {
                        objectName: "sampleCard"
                        implicitHeight: sampleCard.implicitHeight
                        ClipCard {
                            id: sampleCard
                            width: parent.width
                            tab: clipsModel
                            card: cell.card
                            backdrop: Theme.bgWindow
                        }
                        TapHandler { onTapped: root.controller.requestedClip = tabState.sampleClipId }
                    }
                }
            }
            Rectangle {
                objectName: "sampleSwitcher"
                visible: tabState.hasClips
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: switcher.implicitWidth + 4
                implicitHeight: switcher.implicitHeight + 4
                radius: 8
                color: Theme.bgControl
                border.width: 1
                border.color: Theme.lineSubtle
                Row {
                    id: switcher
                    x: 2
                    y: 2
                    spacing: 2
                    VLButton {
                        objectName: "previousSample"
                        symbol: "chevron.left"
                        iconOnly: true
                        kind: "ghost"
                        size: "sm"
                        Accessible.name: "Previous sample"
                        onClicked: tabState.showPrevious()
                    }
                    Rectangle {
                        width: sampleLabel.implicitWidth + 20
                        height: 26
                        radius: 6
                        color: Theme.bgHover
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            id: sampleLabel
                            objectName: "sampleLabel"
                            anchors.centerIn: parent
                            text: tabState.sampleLabel
                            textFormat: Text.PlainText
                            font: Theme.fontSmallMedium
                            color: Theme.textPrimary
                        }
                    }
                    VLButton {
                        objectName: "nextSample"
                        symbol: "chevron.right"
                        iconOnly: true
                        kind: "ghost"
                        size: "sm"
                        Accessible.name: "Next sample"
                        onClicked: tabState.showNext()
                    }
                }
            }
            Rectangle {
                objectName: "noClips"
                visible: !tabState.hasClips
                Layout.fillWidth: true
                Layout.preferredHeight: width / 0.5625
                radius: 16
                color: Theme.bgSurface
                Text {
                    anchors.centerIn: parent
                    text: "Your clips show here"
                    font: Theme.fontSmall
                    color: Theme.textMuted
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 16

            Banner {
                objectName: "styleDocumentProblem"
                visible: root.controller !== null && root.controller.styleProblem !== ""
                Layout.fillWidth: true
                kind: "error"
                text: root.controller !== null ? root.controller.styleProblem : ""
            }

            // The preset the episode started from.
            Rectangle {
                objectName: "presetCard"
                Layout.fillWidth: true
                implicitHeight: cardRow.implicitHeight + 32
                radius: 12
                color: Theme.bgSurface
                border.width: 1
                border.color: Theme.lineSubtle
                RowLayout {
                    id: cardRow
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    BadgeIcon {
                        letter: ""
                        symbol: "paintpalette"
                        size: 36
                        ember: true
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            objectName: "startedFrom"
                            Layout.fillWidth: true
                            text: tabState.startedFrom
                            textFormat: Text.PlainText
                            font: Theme.fontBodyMedium
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "changeLine"
                            Layout.fillWidth: true
                            text: tabState.changeLine
                            textFormat: Text.PlainText
                            font: Theme.fontSmall
                            color: Theme.textMuted
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    VLButton {
                        objectName: "resetToPreset"
                        visible: tabState.canReset
                        text: tabState.resetTitle
                        kind: "ghost"
                        size: "md"
                        onClicked: tabState.resetToBase()
                    }
                    VLButton {
                        objectName: "useAnotherPreset"
                        text: "Use another preset"
                        kind: "ghost"
                        size: "md"
                        onClicked: {
                            applySheet.hasChanges = tabState.hasChanges
                            applySheet.open()
                        }
                    }
                    VLButton {
                        id: saveButton
                        objectName: "saveAsPreset"
                        text: "Save as preset"
                        kind: "secondary"
                        size: "md"
                        onClicked: {
                            nameField.text = ""
                            namePopup.open()
                        }
                        Popup {
                            id: namePopup
                            objectName: "savePresetPopup"
                            y: saveButton.height + 8
                            x: saveButton.width - width
                            padding: 16
                            focus: true
                            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
                            background: Rectangle { color: Theme.bgRaised; radius: 10; border.width: 1; border.color: Theme.lineStrong }
                            function save() {
                                tabState.savePreset(nameField.text)
                                namePopup.close()
                            }
                            contentItem: ColumnLayout {
                                spacing: 12
                                Text {
                                    text: "Save this look as a preset"
                                    font: Theme.fontSubheading
                                    color: Theme.textPrimary
                                }
                                VLTextField {
                                    id: nameField
                                    objectName: "presetNameField"
                                    Layout.preferredWidth: 240
                                    placeholder: "Preset name"
                                    onAccepted: namePopup.save()
                                }
                                RowLayout {
                                    Item { Layout.fillWidth: true }
                                    VLButton {
                                        objectName: "cancelSavePreset"
                                        text: "Cancel"
                                        kind: "ghost"
                                        size: "md"
                                        onClicked: namePopup.close()
                                    }
                                    VLButton {
                                        objectName: "savePresetButton"
                                        text: "Save preset"
                                        kind: "primary"
                                        size: "md"
                                        onClicked: namePopup.save()
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // One row per group of settings.
            SettingsGroup {
                objectName: "styleRows"
                Repeater {
                    model: tabState.rows
                    delegate: SettingsRow {
                        required property var modelData
                        objectName: "row_" + modelData.tool
                        title: modelData.title
                        detail: modelData.detail
                        mono: false
                        leading: BadgeIcon {
                            letter: ""
                            symbol: modelData.symbol
                            size: 36
                            ember: false
                        }
                        trailing: VLButton {
                            objectName: "open_" + modelData.tool
                            text: modelData.button
                            kind: "secondary"
                            size: "sm"
                            onClicked: tabState.open(modelData.tool)
                        }
                    }
                }
            }

            Text {
                objectName: "clipsNote"
                Layout.fillWidth: true
                text: tabState.clipsNote
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textMuted
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "ownStyleNote"
                Layout.fillWidth: true
                visible: text !== ""
                text: tabState.ownStyleNote
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textMuted
                wrapMode: Text.Wrap
            }
        }
    }

    ApplyPresetSheet {
        id: applySheet
        controller: root.controller
    }
}
