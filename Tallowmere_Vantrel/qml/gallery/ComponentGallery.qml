import QtQuick
import QtQuick.Layouts
import Vantrel

// One sample of each shared control with texts from the product's screens,
// so the whole kit can be reviewed in one picture. Its controls change only
// the gallery's own sample values; its buttons do nothing.
Rectangle {
    id: gallery
    objectName: "componentGallery"
    color: "#09090B"
    implicitWidth: 1096
    implicitHeight: columns.implicitHeight + 64

    property int seg: 1
    property string text: ""
    property bool on: true
    property bool off: false
    property string pick: "bold"
    property real slider: 3.0
    property int tab: 0
    property string colour: "#FF6A3D"

    component SectionTitle: Text {
        font.family: Theme.fontBody.family
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: "#F4F4F5"
        textFormat: Text.PlainText
    }

    RowLayout {
        id: columns
        x: 32
        y: 32
        spacing: 32

        ColumnLayout {
            objectName: "leftColumn"
            Layout.preferredWidth: 560
            Layout.maximumWidth: 560
            Layout.alignment: Qt.AlignTop
            spacing: 16

            Wordmark {}
            SectionTitle { text: "Buttons" }
            RowLayout {
                spacing: 8
                VLButton { objectName: "getClips"; kind: "primary"; size: "lg"; text: "Get clips"; symbol: "sparkles" }
                VLButton { kind: "secondary"; size: "md"; text: "Export" }
                VLButton { kind: "ghost"; size: "md"; text: "Cancel" }
                VLButton { kind: "danger"; size: "md"; text: "Remove key" }
                VLButton { kind: "ghost"; size: "sm"; iconOnly: true; symbol: "pencil" }
            }

            SectionTitle { text: "Status" }
            RowLayout {
                spacing: 8
                StatusChip { text: "Finding clips"; tone: Tone.Working }
                StatusChip { text: "Ready"; tone: Tone.Ready }
                StatusChip { text: "Scheduled"; tone: Tone.Scheduled }
                StatusChip { text: "Paused"; tone: Tone.Limit }
                StatusChip { text: "Needs attention"; tone: Tone.Error }
                HookScore { score: 86; overVideo: false }
            }
            VLTabBar {
                objectName: "galleryTabs"
                tabs: [ { value: 0, title: "Clips", badge: "11" }, { value: 1, title: "Style" },
                        { value: 2, title: "Writing" }, { value: 3, title: "Schedule" } ]
                selection: gallery.tab
                onSelected: value => gallery.tab = value
            }

            SectionTitle { text: "Fields" }
            VLSelect {
                objectName: "gallerySelect"
                symbol: "paintpalette"
                options: [ { value: "bold", title: "Bold · big uppercase captions" }, { value: "clean", title: "Clean" } ]
                selection: gallery.pick
                onSelected: value => gallery.pick = value
            }
            Segmented {
                objectName: "gallerySegmented"
                options: [ { value: 0, label: "All 14" }, { value: 1, label: "Fill 7" }, { value: 2, label: "Split 7" } ]
                selection: gallery.seg
                onSelected: value => gallery.seg = value
            }
            PromptBar {
                objectName: "galleryPrompt"
                Layout.fillWidth: true
                placeholder: "Find the bit about pricing"
                agentName: "Claude Code"
                text: gallery.text
                onEdited: value => gallery.text = value
            }
        }

        ColumnLayout {
            objectName: "rightColumn"
            Layout.preferredWidth: 440
            Layout.maximumWidth: 440
            Layout.alignment: Qt.AlignTop
            spacing: 16

            SectionTitle { text: "Checklist" }
            Repeater {
                model: [ { state: "done", number: -1, label: "Copied to this computer" },
                         { state: "active", number: -1, label: "Finding clips" },
                         { state: "todo", number: 4, label: "Making previews" },
                         { state: "fail", number: -1, label: "Key rejected" } ]
                RowLayout {
                    required property var modelData
                    spacing: 10
                    StepMark { stepState: modelData.state; number: modelData.number }
                    Text {
                        text: modelData.label
                        font.family: Theme.fontBody.family
                        font.pixelSize: 13
                        color: "#F4F4F5"
                        textFormat: Text.PlainText
                    }
                }
            }
            SettingsGroup {
                Layout.fillWidth: true
                SettingsRow {
                    title: "Crash reports"
                    detail: "Off by default"
                    trailing: [ SwitchKnob { objectName: "crashSwitch"; on: gallery.on; onToggle: gallery.on = !gallery.on } ]
                }
                SettingsRow {
                    title: "Remove pauses"
                    detail: "Gaps over 0.6 s"
                    trailing: [ SwitchKnob { objectName: "pauseSwitch"; on: gallery.off; onToggle: gallery.off = !gallery.off } ]
                }
            }
            RowLayout {
                spacing: 8
                ChipToggle { on: true; text: "Auto" }
                ChipToggle { on: false; text: "Under 30s" }
                TagChip { text: "regulars"; remove: function() {} }
            }
            VLSlider {
                objectName: "gallerySlider"
                Layout.fillWidth: true
                lower: 1
                upper: 6
                value: gallery.slider
                onMoved: value => gallery.slider = value
            }
            Banner {
                Layout.fillWidth: true
                kind: "limit"
                title: "You've reached your Claude plan's limit"
                text: "It resets at 14:20. Clips found so far stay editable."
                VLButton { kind: "secondary"; size: "sm"; text: "Continue with Codex" }
            }
            VLProgressBar { Layout.fillWidth: true; value: 0.38 }
            RowLayout {
                spacing: 16
                Layout.alignment: Qt.AlignTop
                Item {
                    implicitWidth: picker.implicitWidth
                    implicitHeight: picker.implicitHeight
                    Layout.alignment: Qt.AlignTop
                    clip: true
                    VLColorPicker {
                        id: picker
                        objectName: "galleryPicker"
                        hex: gallery.colour
                        onEdited: hex => gallery.colour = hex
                    }
                }
                ColumnLayout {
                    spacing: 12
                    Layout.alignment: Qt.AlignTop
                    Swatch {
                        objectName: "gallerySwatch"
                        name: "Text"
                        hex: gallery.colour
                        onEdited: hex => gallery.colour = hex
                    }
                    MoreMenu {
                        label: "More"
                        items: [ { title: "Make default" } ]
                    }
                }
            }
        }
    }
}
