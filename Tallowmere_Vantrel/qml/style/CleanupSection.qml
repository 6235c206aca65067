import QtQuick
import QtQuick.Layouts
import Vantrel

// The clean-up group of the style form: cuts and bleeped words.
ColumnLayout {
    id: root
    required property StyleFormModel form
    readonly property var cleanup: form.values.cleanup || ({})

    spacing: 22
    Layout.fillWidth: true

    PanelSection {
        objectName: "section_cleanup.cuts"
        title: "Cuts"
        ToggleRow {
            title: "Remove filler words"
            isOn: root.cleanup.remove_fillers === true
            onToggled: (on) => root.form.set("cleanup.remove_fillers", on)
        }
        WordList {
            objectName: "fillerWords"
            words: root.cleanup.filler_words || []
            placeholder: "Add a filler"
            onAdd: (typed) => root.form.addWord("cleanup.filler_words", typed)
            onRemove: (word) => root.form.removeWord("cleanup.filler_words", word)
        }
        ToggleRow {
            title: "Remove pauses"
            isOn: root.cleanup.remove_pauses === true
            onToggled: (on) => root.form.set("cleanup.remove_pauses", on)
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                text: "Longer than"
                textFormat: Text.PlainText
                font: Theme.fontBody
                color: Theme.textSecondary
            }
            Item { Layout.fillWidth: true }
            Segmented {
                objectName: "pauseChoice"
                options: [{ value: 0.3, label: "0.3 s" }, { value: 0.5, label: "0.5 s" },
                          { value: 0.8, label: "0.8 s" }, { value: 1.2, label: "1.2 s" }]
                selection: root.cleanup.pause_threshold
                onSelected: (value) => root.form.set("cleanup.pause_threshold", value)
            }
        }
        ToggleRow {
            title: "Leave a short breath at cuts"
            isOn: root.cleanup.keep_breath === true
            onToggled: (on) => root.form.set("cleanup.keep_breath", on)
        }
    }
    PanelSection {
        objectName: "section_cleanup.bleeped"
        title: "Bleeped words"
        marked: root.form.marks["cleanup.bleeped"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("cleanup.bleeped")
        WordList {
            objectName: "censorWords"
            words: root.cleanup.censor_words || []
            placeholder: "Add a word"
            onAdd: (typed) => root.form.addWord("cleanup.censor_words", typed)
            onRemove: (word) => root.form.removeWord("cleanup.censor_words", word)
        }
        Segmented {
            objectName: "censorMode"
            block: true
            options: [{ value: "bleep", label: "Bleep" }, { value: "mute", label: "Mute" }]
            selection: root.cleanup.censor_mode
            onSelected: (value) => root.form.set("cleanup.censor_mode", value)
        }
        PanelHint {
            text: "You can bring back a single word or pause on one clip in the clip editor."
        }
    }
}
