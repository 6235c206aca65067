import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// Edits one preset: its name and its style, a tool at a time, beside a live
// preview on real clips of the first episode with clips. Every change is
// saved on its own; "Undo changes" puts the preset back as it was opened.
Rectangle {
    id: root
    objectName: "presetEditor"

    property QtObject appModel: null
    property string presetId: ""
    readonly property PresetEditorState state: editorState
    signal closed()

    color: Theme.bgWindow

    PresetEditorState {
        id: editorState
        objectName: "editorState"
        appModel: root.appModel
    }
    Component.onCompleted: editorState.open(presetId)
    function close() {
        editorState.close()
        root.closed()
    }
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        onActivated: root.close()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        WindowBar {
            objectName: "editorBar"
            Layout.fillWidth: true
            path: editorState.name
            parentTitle: "Presets"
            parentAction: function() { root.close() }
            trailing: [
                Text {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    text: "Saved automatically"
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                },
                VLButton {
                    id: renameButton
                    objectName: "renameButton"
                    text: "Rename"
                    kind: "ghost"
                    size: "md"
                    onClicked: renamePopup.open()
                    Popup {
                        id: renamePopup
                        objectName: "renamePopup"
                        y: renameButton.height + 8
                        x: renameButton.width - width
                        padding: 16
                        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
                        background: Rectangle { color: Theme.bgRaised; radius: 10; border.width: 1; border.color: Theme.lineStrong }
                        contentItem: ColumnLayout {
                            spacing: 12
                            Text {
                                text: "Rename preset"
                                textFormat: Text.PlainText
                                font: Theme.fontSubheading
                                color: Theme.textPrimary
                            }
                            VLTextField {
                                objectName: "nameField"
                                Layout.preferredWidth: 240
                                placeholder: "Preset name"
                                text: editorState.name
                                onTextEdited: editorState.name = text
                                onAccepted: renamePopup.close()
                            }
                            RowLayout {
                                Item { Layout.fillWidth: true }
                                VLButton {
                                    text: "Done"
                                    kind: "secondary"
                                    size: "md"
                                    onClicked: renamePopup.close()
                                }
                            }
                        }
                    }
                },
                VLButton {
                    objectName: "doneButton"
                    text: "Done"
                    kind: "primary"
                    size: "md"
                    onClicked: root.close()
                }
            ]
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ColumnLayout {
                objectName: "previewColumn"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 24
                spacing: 14

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    StylePreviewView {
                        id: livePreview
                        objectName: "editorPreview"
                        anchors.fill: parent
                        visible: editorState.sampleCount > 0
                        folder: editorState.sampleFolder
                        clipId: editorState.sampleClipId
                        styleJson: editorState.form.styleJson
                    }
                    Item {
                        objectName: "editorMockUp"
                        visible: editorState.sampleCount === 0
                        anchors.centerIn: parent
                        height: Math.min(parent.height, parent.width / 0.5625)
                        width: height * 0.5625
                        clip: true
                        readonly property var style: editorState.form.values
                        SampleFrame { anchors.fill: parent; radius: 16 }
                        HookSample {
                            x: 18
                            y: 30
                            width: parent.width - 36
                            hook: parent.style.hook || ({})
                            text: "Life didn't humble you, you just didn't do enough"
                            scale: 1.6
                        }
                        CaptionSample {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 90
                            width: parent.width - 24
                            template: parent.style.captions ? parent.style.captions.template : "bold"
                            highlight: parent.style.captions ? parent.style.captions.highlight_color : ""
                            scale: 2.0
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 16
                            color: "transparent"
                            border.width: 1
                            border.color: Theme.lineSubtle
                        }
                    }
                }
                Rectangle {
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
                            onClicked: editorState.previousSample()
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
                                text: editorState.sampleCount > 0 ? "Sample from your latest episode"
                                                                  : "Import an episode to preview on your own video"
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
                            onClicked: editorState.nextSample()
                        }
                    }
                }
            }

            VDivider1 { Layout.fillHeight: true }

            Rectangle {
                id: formColumn
                objectName: "formColumn"
                Layout.preferredWidth: 320
                Layout.minimumWidth: 320
                Layout.maximumWidth: 320
                Layout.fillHeight: true
                color: Theme.bgPanel
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 48
                        Layout.leftMargin: 16
                        Layout.rightMargin: 12
                        Text {
                            objectName: "toolTitle"
                            text: editorState.toolTitle
                            textFormat: Text.PlainText
                            font: Theme.fontSubheading
                            color: Theme.textPrimary
                        }
                        Item { Layout.fillWidth: true }
                        VLButton {
                            objectName: "undoChanges"
                            visible: editorState.canUndo
                            text: "Undo changes"
                            kind: "ghost"
                            size: "sm"
                            onClicked: editorState.undoChanges()
                        }
                    }
                    Divider1 { Layout.fillWidth: true }
                    Flickable {
                        id: formScroll
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        contentHeight: styleForm.implicitHeight + 32
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                        StyleForm {
                            id: styleForm
                            objectName: "styleForm"
                            x: 16
                            y: 16
                            width: formColumn.width - 32
                            form: editorState.form
                        }
                    }
                }
            }

            VDivider1 { Layout.fillHeight: true }

            Rectangle {
                objectName: "toolRail"
                Layout.preferredWidth: 68
                Layout.fillHeight: true
                color: Theme.bgPanel
                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 8
                    spacing: 2
                    Repeater {
                        model: [{ tool: "captions", title: "Captions", symbol: "captions.bubble" },
                                { tool: "hook", title: "Hook", symbol: "textformat.size" },
                                { tool: "layout", title: "Layout", symbol: "rectangle.split.2x1" },
                                { tool: "brand", title: "Brand", symbol: "paintpalette" },
                                { tool: "cleanup", title: "Clean up", symbol: "wand.and.stars" }]
                        delegate: RailButton {
                            required property var modelData
                            required property int index
                            objectName: "rail_" + modelData.tool
                            tool: modelData.tool
                            title: modelData.title
                            symbol: modelData.symbol
                            number: index + 1
                            selected: editorState.tool === modelData.tool
                            onPick: editorState.tool = modelData.tool
                        }
                    }
                }
            }
        }
    }
}
