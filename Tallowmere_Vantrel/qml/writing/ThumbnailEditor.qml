import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The thumbnail maker: a live preview, the title with suggestions, the
// highlighted words, the look, the candidate frames and the save.
Item {
    id: root
    objectName: "thumbnailEditor"
    property QtObject controller: null
    property var suggestions: []
    readonly property ThumbnailEditorModel editor: maker

    Layout.fillWidth: true
    implicitHeight: card.implicitHeight

    ThumbnailEditorModel {
        id: maker
        controller: root.controller
        suggestions: root.suggestions
    }
    Component.onCompleted: maker.load()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.bgSurface
    }
    ColumnLayout {
        id: card
        width: parent.width
        spacing: 0
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 18
            Layout.bottomMargin: 18
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                onWidthChanged: if (width > 0) maker.rowWidth = width
                Text {
                    text: "Thumbnail"
                    textFormat: Text.PlainText
                    font: Theme.fontSubheading
                    color: Theme.textPrimary
                    Layout.alignment: Qt.AlignBaseline
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: "For the full episode on YouTube, or a cover for the clips"
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    Layout.alignment: Qt.AlignBaseline
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 20
                Rectangle {
                    objectName: "thumbnailPreviewBox"
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: maker.previewWidth
                    Layout.preferredHeight: maker.previewHeight
                    radius: 12
                    color: Theme.bgWindow
                    clip: true
                    ThumbnailPreview {
                        objectName: "thumbnailPreview"
                        anchors.fill: parent
                        editor: maker
                        visible: maker.hasImage
                    }
                    Spinner {
                        anchors.centerIn: parent
                        visible: !maker.hasImage && maker.finding
                        size: 14
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: !maker.hasImage && !maker.finding
                        text: "Pick a frame below"
                        textFormat: Text.PlainText
                        font: Theme.fontSmall
                        color: Theme.textMuted
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.lineSubtle
                    }
                }
                ColumnLayout {
                    Layout.preferredWidth: 260
                    Layout.maximumWidth: 260
                    Layout.alignment: Qt.AlignTop
                    spacing: 18
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        FieldLabel { text: "Title" }
                        VLTextField {
                            objectName: "thumbnailTitle"
                            Layout.fillWidth: true
                            placeholder: "2 to 5 words"
                            text: maker.title
                            onTextEdited: maker.title = text
                        }
                        FlowLayout {
                            visible: maker.chips.length > 0
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            spacing: 6
                            lineSpacing: 6
                            Repeater {
                                model: root.editor.chips
                                delegate: ChipToggle {
                                    required property var modelData
                                    objectName: "suggestionChip"
                                    text: modelData.text
                                    on: modelData.on
                                    onClicked: root.editor.useSuggestion(modelData.text)
                                }
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        FieldLabel { text: "Highlighted words" }
                        WordList {
                            objectName: "highlightWords"
                            words: maker.highlight
                            placeholder: "A word"
                            onAdd: (typed) => maker.addHighlight(typed)
                            onRemove: (word) => maker.removeHighlight(word)
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        FieldLabel { text: "Look"; Layout.bottomMargin: -6 }
                        Segmented {
                            objectName: "templateChoice"
                            Layout.fillWidth: true
                            block: true
                            options: [{ value: "panel", label: "Brand panel" }, { value: "full", label: "Full frame" }]
                            selection: maker.templateKind
                            onSelected: (value) => maker.templateKind = value
                        }
                        Segmented {
                            objectName: "shapeChoice"
                            Layout.fillWidth: true
                            block: true
                            options: [{ value: "landscape", label: "YouTube 16:9" }, { value: "vertical", label: "Cover 9:16" }]
                            selection: maker.aspect
                            onSelected: (value) => maker.aspect = value
                        }
                    }
                }
                Item { Layout.fillWidth: true }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: "Best frames"
                        textFormat: Text.PlainText
                        font: Theme.fontSmallMedium
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Picked for a clear face, open eyes and a sharp picture"
                        textFormat: Text.PlainText
                        font: Theme.fontSmall
                        color: Theme.textMuted
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Spinner { visible: maker.finding; size: 12 }
                    VLButton {
                        objectName: "findAgain"
                        kind: "ghost"
                        size: "sm"
                        text: "Find again"
                        onClicked: maker.findAgain()
                    }
                }
                Flickable {
                    Layout.fillWidth: true
                    Layout.preferredHeight: strip.implicitHeight + 4
                    contentWidth: strip.implicitWidth + 4
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    Row {
                        id: strip
                        x: 2
                        y: 2
                        spacing: 8
                        Repeater {
                            model: root.editor.candidates
                            delegate: Item {
                                required property var modelData
                                objectName: "candidateCell"
                                width: 150
                                height: 84 + 4 + stamp.implicitHeight
                                Accessible.role: Accessible.Button
                                Accessible.name: "Frame at " + modelData.label
                                Rectangle {
                                    id: frame
                                    width: 150
                                    height: 84
                                    radius: 8
                                    color: Theme.bgControl
                                    clip: true
                                    Image {
                                        objectName: "candidatePicture"
                                        anchors.fill: parent
                                        source: modelData.url
                                        fillMode: Image.PreserveAspectCrop
                                        cache: false
                                    }
                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 8
                                        color: "transparent"
                                        border.width: modelData.selected ? 2 : 1
                                        border.color: modelData.selected ? Theme.accent : Theme.lineSubtle
                                    }
                                }
                                Text {
                                    id: stamp
                                    y: 88
                                    text: modelData.label
                                    textFormat: Text.PlainText
                                    font: Theme.fontMonoSmall
                                    color: modelData.selected ? Theme.accentText : Theme.textMuted
                                }
                                TapHandler { onTapped: root.editor.pick(modelData.time) }
                            }
                        }
                    }
                }
            }
        }
        Divider1 { Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 12
            Text {
                objectName: "thumbnailMessage"
                Layout.fillWidth: true
                text: maker.message !== "" ? maker.message
                      : "Uses the hook colours and font from this episode's style. Export adds it to the folder."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.fontSmall
                color: maker.message !== "" ? Theme.danger : Theme.textMuted
            }
            VLButton {
                objectName: "showThumbnail"
                visible: maker.hasSavedFile
                kind: "ghost"
                text: "Show in file manager"
                symbol: "folder"
                onClicked: maker.showInFileManager()
            }
            VLButton {
                objectName: "saveThumbnail"
                kind: "secondary"
                text: maker.saved ? "Saved" : "Save thumbnail"
                symbol: maker.saved ? "checkmark" : "square.and.arrow.down"
                onClicked: maker.save()
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.lineSubtle
    }
}
