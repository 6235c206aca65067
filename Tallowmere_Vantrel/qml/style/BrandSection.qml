import QtQuick
import QtQuick.Layouts
import Vantrel

// The brand group of the style form: the logo, then the intro and outro clips.
ColumnLayout {
    id: root
    required property StyleFormModel form
    readonly property var logo: form.values.logo || ({})
    readonly property var bumpers: form.values.intro_outro || ({})
    readonly property bool hasLogo: (logo.path || "") !== ""
    readonly property var marks: form.marks

    spacing: 22
    Layout.fillWidth: true

    PanelSection {
        objectName: "section_brand.logo"
        title: "Logo"
        marked: root.marks["brand.logo"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("brand.logo")
        FilePickerRow {
            objectName: "logoRow"
            path: root.logo.path || ""
            video: false
            nameFilters: root.form.imageFilters
            prompt: "A PNG or SVG with a transparent background works best."
            copy: function(url) { return root.form.chooseFile("logo.path", url, false) }
            onRemoved: root.form.set("logo.path", null)
        }
        ToggleRow {
            objectName: "showLogo"
            visible: root.hasLogo
            title: "Show the logo"
            isOn: root.logo.enabled === true
            onToggled: (on) => root.form.set("logo.enabled", on)
        }
    }
    PanelSection {
        objectName: "section_brand.position"
        visible: root.hasLogo
        title: "Logo position"
        marked: root.marks["brand.position"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("brand.position")
        GridLayout {
            columns: 2
            columnSpacing: 6
            rowSpacing: 6
            Layout.fillWidth: true
            Repeater {
                model: [{ value: "top_left", title: "Top left" }, { value: "top_right", title: "Top right" },
                        { value: "bottom_left", title: "Bottom left" }, { value: "bottom_right", title: "Bottom right" }]
                delegate: ChipToggle {
                    required property var modelData
                    objectName: "corner_" + modelData.value
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    text: modelData.title
                    on: root.logo.position === modelData.value
                    onClicked: root.form.set("logo.position", modelData.value)
                }
            }
        }
    }
    PanelSection {
        objectName: "section_brand.size"
        visible: root.hasLogo
        title: "Size"
        note: root.form.texts.logoSize
        VLSlider {
            Layout.fillWidth: true
            lower: 0.06
            upper: 0.3
            value: root.logo.scale || 0
            onMoved: (value) => root.form.set("logo.scale", value)
        }
    }
    PanelSection {
        objectName: "section_brand.opacity"
        visible: root.hasLogo
        title: "Opacity"
        note: root.form.texts.logoOpacity
        VLSlider {
            Layout.fillWidth: true
            lower: 0.3
            upper: 1.0
            value: root.logo.opacity || 0
            onMoved: (value) => root.form.set("logo.opacity", value)
        }
    }
    PanelSection {
        objectName: "section_brand.intro"
        title: "Intro"
        marked: root.marks["brand.intro"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("brand.intro")
        FilePickerRow {
            objectName: "introRow"
            path: root.bumpers.intro || ""
            video: true
            nameFilters: root.form.videoFilters
            prompt: "Played before every clip. 1 to 3 seconds works best."
            copy: function(url) { return root.form.chooseFile("intro_outro.intro", url, true) }
            onRemoved: root.form.set("intro_outro.intro", null)
        }
    }
    PanelSection {
        objectName: "section_brand.outro"
        title: "Outro"
        marked: root.marks["brand.outro"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("brand.outro")
        FilePickerRow {
            objectName: "outroRow"
            path: root.bumpers.outro || ""
            video: true
            nameFilters: root.form.videoFilters
            prompt: "Played after every clip, like a follow card."
            copy: function(url) { return root.form.chooseFile("intro_outro.outro", url, true) }
            onRemoved: root.form.set("intro_outro.outro", null)
        }
    }
}
