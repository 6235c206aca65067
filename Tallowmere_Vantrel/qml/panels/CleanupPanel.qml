import QtQuick
import QtQuick.Layouts
import Vantrel

// Filler and pause removal (by the scope), what they cut now, cutting the
// kept ones again, and the episode's bleeped words.
ColumnLayout {
    id: root
    property ToolPanelModel model: null
    property QtObject session: null

    spacing: 22

    PanelSection {
        objectName: "section_cleanup.cuts"
        title: "Cuts"
        ToggleRow {
            objectName: "removeFillers"
            title: "Remove filler words"
            isOn: root.model !== null && root.model.removeFillers
            onToggled: (on) => { if (root.session) root.session.setStyle("removeFillers", on) }
        }
        ToggleRow {
            objectName: "removePauses"
            title: "Remove pauses"
            isOn: root.model !== null && root.model.removePauses
            onToggled: (on) => { if (root.session) root.session.setStyle("removePauses", on) }
        }
        PanelHint {
            objectName: "cleanupHint"
            text: root.model ? root.model.cleanupHint : ""
        }
        VLButton {
            objectName: "cutKeptAgain"
            visible: root.model !== null && root.model.keptCount > 0
            text: "Cut the " + (root.model ? root.model.keptCount : 0) + " kept again"
            kind: "ghost"
            size: "sm"
            onClicked: root.model.cutKeptAgain()
        }
    }
    PanelSection {
        objectName: "section_cleanup.bleeped"
        title: "Bleeped words"
        note: "Whole episode"
        WordList {
            objectName: "censorWords"
            words: root.model ? root.model.censorWords : []
            placeholder: "Add a word"
            onAdd: (typed) => root.model.addCensorWord(typed)
            onRemove: (word) => root.model.removeCensorWord(word)
        }
        PanelHint { text: "The preview mutes them; the render bleeps." }
    }
}
