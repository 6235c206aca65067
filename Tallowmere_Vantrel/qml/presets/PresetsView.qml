import QtQuick
import QtQuick.Layouts
import Vantrel

// The Presets screen: the user's presets and the starters, the default for
// new episodes, and the preset editor in place of the library while a preset
// is edited.
Item {
    id: root
    objectName: "presetsView"

    property QtObject appModel: null
    // The preset open in the editor; "" shows the library.
    property string editing: ""
    property string confirmDelete: ""
    onConfirmDeleteChanged: if (confirmDelete !== "" && !deleteDialog.visible) deleteDialog.open()

    PresetLibraryState {
        id: library
        objectName: "presetLibrary"
        appModel: root.appModel
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgWindow
    }

    Loader {
        objectName: "editorLoader"
        anchors.fill: parent
        active: root.editing !== ""
        sourceComponent: PresetEditor {
            appModel: root.appModel
            presetId: root.editing
            onClosed: root.editing = ""
        }
    }

    ColumnLayout {
        objectName: "library"
        anchors.fill: parent
        spacing: 0
        visible: root.editing === ""

        WindowBar {
            objectName: "windowBar"
            path: "Presets"
            trailing: [
                VLButton {
                    objectName: "newPreset"
                    text: "New preset"
                    symbol: "plus"
                    kind: "primary"
                    size: "md"
                    onClicked: root.editing = library.newPreset()
                }
            ]
        }
        VLPage {
            objectName: "presetsPage"
            narrow: false
            topSpace: 28

            PageHead {
                title: "Presets"
                subtitle: "Starting points for captions, hook, layout, logo and clean up."
                trailing: [
                    Row {
                        spacing: 8
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "New episodes start from"
                            textFormat: Text.PlainText
                            font: Theme.fontBody
                            color: Theme.textMuted
                        }
                        VLSelect {
                            objectName: "defaultChooser"
                            small: true
                            selectWidth: 160
                            options: library.defaultOptions
                            selection: library.defaultPresetID
                            onSelected: (value) => library.defaultPresetID = value
                        }
                    }
                ]
            }
            Banner {
                objectName: "introBanner"
                visible: !library.introSeen
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                kind: "info"
                title: "How presets work"
                text: "Pick one when you import. It's copied into the episode, so changing it there, or changing the preset later, never restyles anything you already made."
                VLButton {
                    objectName: "gotIt"
                    text: "Got it"
                    kind: "secondary"
                    size: "sm"
                    onClicked: library.introSeen = true
                }
            }
            SectionHead {
                objectName: "yourPresetsHead"
                visible: library.userRows.length > 0
                title: "Your presets"
            }
            PresetGrid {
                objectName: "userGrid"
                visible: library.userRows.length > 0
                Layout.bottomMargin: 32
                rows: library.userRows
                library: library
                onEdit: (id) => root.editing = id
                onAskDelete: (id) => root.confirmDelete = id
            }
            Row {
                spacing: 8
                Layout.bottomMargin: 12
                Text {
                    text: "Starters"
                    textFormat: Text.PlainText
                    font.family: Theme.interFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    font.letterSpacing: -0.16
                    color: Theme.textPrimary
                }
                Text {
                    anchors.baseline: parent.children[0].baseline
                    text: "Duplicate one to change it"
                    textFormat: Text.PlainText
                    font: Theme.fontBody
                    color: Theme.textMuted
                }
            }
            PresetGrid {
                objectName: "starterGrid"
                rows: library.starterRows
                starters: true
                library: library
                onEdit: (id) => root.editing = id
            }
        }
    }

    WindowDialog {
        id: deleteDialog
        objectName: "deletePresetDialog"
        title: "Delete this preset?"
        message: "Episodes that started from it keep their own copy of the look."
        onClosed: root.confirmDelete = ""
        buttons: [
            VLButton {
                objectName: "keepPreset"
                text: "Keep it"
                onClicked: deleteDialog.close()
            },
            VLButton {
                objectName: "deletePreset"
                kind: "danger"
                text: "Delete preset"
                onClicked: {
                    library.remove(root.confirmDelete)
                    deleteDialog.close()
                }
            }
        ]
    }
}
