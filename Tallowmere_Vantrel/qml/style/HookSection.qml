import QtQuick
import QtQuick.Layouts
import Vantrel

// The hook group of the style form.
ColumnLayout {
    id: root
    required property StyleFormModel form
    readonly property var hook: form.values.hook || ({})
    readonly property var marks: form.marks

    spacing: 22
    Layout.fillWidth: true

    ToggleRow {
        objectName: "showHook"
        title: "Show the hook"
        isOn: root.hook.enabled === true
        onToggled: (on) => root.form.set("hook.enabled", on)
    }
    PanelSection {
        objectName: "section_hook.look"
        title: "Look"
        marked: root.marks["hook.look"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("hook.look")
        Segmented {
            objectName: "lookChoice"
            block: true
            options: [{ value: "bar", label: "Bar" }, { value: "card", label: "Card" }, { value: "plain", label: "Plain" }]
            selection: root.hook.template
            onSelected: (value) => root.form.set("hook.template", value)
        }
    }
    PanelSection {
        objectName: "section_hook.colours"
        title: "Colours"
        marked: root.marks["hook.colours"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("hook.colours")
        Row {
            spacing: 20
            Swatch {
                objectName: "boxSwatch"
                name: "Box"
                hex: root.hook.background_color || ""
                onEdited: (hex) => root.form.set("hook.background_color", hex)
            }
            Swatch {
                objectName: "hookTextSwatch"
                name: "Text"
                hex: root.hook.text_color || ""
                onEdited: (hex) => root.form.set("hook.text_color", hex)
            }
        }
        VLTextField {
            id: colourName
            objectName: "colourName"
            Layout.fillWidth: true
            small: true
            placeholder: "Colour name, like Saffron"
            text: root.hook.color_name || ""
            onTextEdited: root.form.set("hook.color_name", text)
            HoverHandler { id: nameHover }
            PlainToolTip { text: "Used in summaries, like \u201CSaffron bar\u201D."; shown: nameHover.hovered }
        }
    }
    PanelSection {
        objectName: "section_hook.font"
        title: "Font"
        marked: root.marks["hook.font"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("hook.font")
        FontPicker {
            objectName: "hookFont"
            name: root.hook.font || ""
            onEdited: (name) => root.form.set("hook.font", name)
        }
    }
    PanelSection {
        objectName: "section_hook.duration"
        title: "On screen for"
        note: root.form.texts.hookDuration
        marked: root.marks["hook.duration"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("hook.duration")
        VLSlider {
            objectName: "durationSlider"
            Layout.fillWidth: true
            lower: 1
            upper: 8
            step: 0.5
            value: root.hook.duration || 0
            onMoved: (value) => root.form.set("hook.duration", value)
        }
    }
}
