import QtQuick
import QtQuick.Layouts
import Vantrel

// How the clip's words show as captions. Look controls go through the
// session's setters (by the scope); the emphasised words are this clip's.
ColumnLayout {
    id: root
    property ToolPanelModel model: null
    property QtObject session: null
    readonly property var captions: model ? model.captions : ({})

    spacing: 22

    function set(field, value) { if (root.session) root.session.setStyle(field, value) }

    ToggleRow {
        objectName: "showCaptions"
        title: "Show captions"
        isOn: root.captions.enabled === true
        onToggled: (on) => root.set("captionsEnabled", on)
    }
    ColumnLayout {
        objectName: "captionBlocks"
        visible: root.captions.enabled === true
        Layout.fillWidth: true
        spacing: 22

        LookSection {
            model: root.model
            section: "captions.style"
            title: "Style"
            GridLayout {
                columns: 2
                columnSpacing: 8
                rowSpacing: 8
                Layout.fillWidth: true
                Repeater {
                    model: ["bold", "clean", "minimal", "karaoke"]
                    delegate: TemplateTile {
                        required property string modelData
                        objectName: "tile_" + modelData
                        Layout.fillWidth: true
                        Layout.minimumWidth: 10
                        Layout.preferredWidth: 10
                        template: modelData
                        selected: root.captions.template === modelData
                        highlight: root.captions.highlightColor || ""
                        onPick: root.set("captionTemplate", modelData)
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            LookSection {
                model: root.model
                section: "captions.size"
                title: "Size"
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 10
                Segmented {
                    objectName: "sizeChoice"
                    block: true
                    options: [{ value: "s", label: "S" }, { value: "m", label: "M" },
                              { value: "l", label: "L" }, { value: "xl", label: "XL" }]
                    selection: root.captions.size
                    onSelected: (value) => root.set("captionSize", value)
                }
            }
            LookSection {
                model: root.model
                section: "captions.position"
                title: "Position"
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 10
                Segmented {
                    objectName: "positionChoice"
                    block: true
                    options: [{ value: "upper", label: "Top" }, { value: "middle", label: "Mid" },
                              { value: "lower", label: "Low" }]
                    selection: root.captions.position
                    onSelected: (value) => root.set("captionPosition", value)
                }
            }
        }
        LookSection {
            model: root.model
            section: "captions.highlight"
            title: "Highlight"
            note: "Keywords and the spoken word"
            SwatchRow {
                objectName: "highlightRow"
                presets: ["#FF6A3D", "#FFD23F", "#3DDC84", "#4DA3FF", "#FFFFFF"]
                hex: root.captions.highlightColor || ""
                onEdited: (hex) => root.set("captionHighlightColor", hex)
            }
        }
        LookSection {
            model: root.model
            section: "captions.font"
            title: "Font"
            FontPicker {
                Layout.fillWidth: true
                objectName: "captionFont"
                name: root.captions.font || ""
                onEdited: (name) => root.set("captionFont", name)
            }
        }
        LookSection {
            model: root.model
            section: "captions.colours"
            title: "Colours"
            Row {
                spacing: 16
                Swatch {
                    objectName: "textSwatch"
                    name: "Text"
                    hex: root.captions.textColor || ""
                    onEdited: (hex) => root.set("captionTextColor", hex)
                }
                Swatch {
                    objectName: "accentSwatch"
                    name: root.captions.accentName || "Outline"
                    hex: root.captions.accentColor || ""
                    onEdited: (hex) => root.set("captionAccentColor", hex)
                }
            }
        }
        PanelSection {
            objectName: "section_captions.words"
            title: "Words"
            ToggleRow {
                objectName: "uppercase"
                title: "Capital letters"
                isOn: root.captions.uppercase === true
                onToggled: (on) => root.set("captionUppercase", on)
            }
            ToggleRow {
                objectName: "spokenWord"
                title: "Highlight the spoken word"
                isOn: root.captions.highlightSpokenWord === true
                onToggled: (on) => root.set("captionHighlightSpokenWord", on)
            }
            ToggleRow {
                objectName: "bySpeaker"
                title: "Colour by speaker"
                isOn: root.captions.colourBySpeaker === true
                onToggled: (on) => root.set("captionColourBySpeaker", on)
            }
            ToggleRow {
                objectName: "emoji"
                title: "Add emoji"
                isOn: root.captions.emoji === true
                onToggled: (on) => root.set("captionEmoji", on)
            }
            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: "Words per line"
                    textFormat: Text.PlainText
                    font: Theme.fontBody
                    color: Theme.textPrimary
                }
                Item { Layout.fillWidth: true }
                Segmented {
                    objectName: "wordsPerLine"
                    options: [{ value: 2, label: "2" }, { value: 3, label: "3" },
                              { value: 4, label: "4" }, { value: 5, label: "5" }]
                    selection: root.captions.wordsPerLine
                    onSelected: (value) => root.set("captionWordsPerLine", value)
                }
            }
        }
        PanelSection {
            objectName: "section_captions.emphasis"
            title: "Emphasised words"
            note: "This clip"
            WordList {
                objectName: "emphasisWords"
                words: root.model ? root.model.emphasis : []
                placeholder: "Add a word"
                onAdd: (typed) => root.model.addEmphasis(typed)
                onRemove: (word) => root.model.removeEmphasis(word)
            }
            ToggleRow {
                objectName: "emphasise"
                title: "Emphasise these words"
                isOn: root.captions.emphasiseKeywords === true
                onToggled: (on) => root.set("captionEmphasiseKeywords", on)
            }
        }
    }
}
