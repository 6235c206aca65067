import QtQuick
import QtQuick.Layouts
import Vantrel

// The captions group of the style form.
ColumnLayout {
    id: root
    required property StyleFormModel form
    readonly property var captions: form.values.captions || ({})
    readonly property var marks: form.marks

    spacing: 22
    Layout.fillWidth: true

    ToggleRow {
        objectName: "showCaptions"
        title: "Show captions"
        isOn: root.captions.enabled === true
        onToggled: (on) => root.form.set("captions.enabled", on)
    }
    PanelSection {
        objectName: "section_captions.style"
        title: "Style"
        marked: root.marks["captions.style"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("captions.style")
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
                    highlight: root.captions.highlight_color || ""
                    onPick: root.form.pickTemplate(modelData)
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        PanelSection {
            objectName: "section_captions.size"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 10
            title: "Size"
            marked: root.marks["captions.size"] === true
            markText: root.form.changedLabel
            onReset: root.form.reset("captions.size")
            Segmented {
                objectName: "sizeChoice"
                block: true
                options: [{ value: "s", label: "S" }, { value: "m", label: "M" },
                          { value: "l", label: "L" }, { value: "xl", label: "XL" }]
                selection: root.captions.size
                onSelected: (value) => root.form.set("captions.size", value)
            }
        }
        PanelSection {
            objectName: "section_captions.position"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 10
            title: "Position"
            marked: root.marks["captions.position"] === true
            markText: root.form.changedLabel
            onReset: root.form.reset("captions.position")
            Segmented {
                objectName: "positionChoice"
                block: true
                options: [{ value: "upper", label: "Top" }, { value: "middle", label: "Mid" },
                          { value: "lower", label: "Low" }]
                selection: root.captions.position
                onSelected: (value) => root.form.set("captions.position", value)
            }
        }
    }
    PanelSection {
        objectName: "section_captions.highlight"
        title: "Highlight"
        note: "Keywords and the spoken word"
        marked: root.marks["captions.highlight"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("captions.highlight")
        SwatchRow {
            objectName: "highlightRow"
            presets: ["#FF6A3D", "#FFD23F", "#3DDC84", "#4DA3FF", "#FFFFFF"]
            hex: root.captions.highlight_color || ""
            onEdited: (hex) => root.form.set("captions.highlight_color", hex)
        }
    }
    PanelSection {
        objectName: "section_captions.font"
        title: "Font"
        marked: root.marks["captions.font"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("captions.font")
        FontPicker {
            objectName: "captionFont"
            name: root.captions.font || ""
            onEdited: (name) => root.form.set("captions.font", name)
        }
    }
    PanelSection {
        objectName: "section_captions.colours"
        title: "Colours"
        marked: root.marks["captions.colours"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("captions.colours")
        Row {
            spacing: 20
            Swatch {
                objectName: "textSwatch"
                name: "Text"
                hex: root.captions.text_color || ""
                onEdited: (hex) => root.form.set("captions.text_color", hex)
            }
            Swatch {
                objectName: "accentSwatch"
                name: root.form.texts.accentName
                hex: root.captions.accent_color || ""
                onEdited: (hex) => root.form.set("captions.accent_color", hex)
            }
        }
    }
    PanelSection {
        objectName: "section_captions.words"
        title: "Words"
        ToggleRow {
            title: "Capital letters"
            isOn: root.captions.uppercase === true
            onToggled: (on) => root.form.set("captions.uppercase", on)
        }
        ToggleRow {
            title: "Highlight the spoken word"
            isOn: root.captions.highlight_spoken_word === true
            onToggled: (on) => root.form.set("captions.highlight_spoken_word", on)
        }
        ToggleRow {
            title: "Emphasise keywords"
            isOn: root.captions.emphasise_keywords === true
            onToggled: (on) => root.form.set("captions.emphasise_keywords", on)
        }
        ToggleRow {
            title: "Colour by speaker"
            isOn: root.captions.colour_by_speaker === true
            onToggled: (on) => root.form.set("captions.colour_by_speaker", on)
        }
        ToggleRow {
            title: "Add emoji"
            isOn: root.captions.emoji === true
            onToggled: (on) => root.form.set("captions.emoji", on)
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
                options: [{ value: 2, label: "2" }, { value: 3, label: "3" }, { value: 4, label: "4" }, { value: 5, label: "5" }]
                selection: root.form.texts.wordsPerLine
                onSelected: (value) => root.form.set("captions.max_words_per_line", value)
            }
        }
    }
}
