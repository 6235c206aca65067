import QtQuick
import Vantrel

// A section of a look panel: marked "This clip" while the clip overrides one
// of its settings, with a reset that drops those overrides from the clip.
PanelSection {
    id: root
    property ToolPanelModel model: null
    property string section: ""

    objectName: "section_" + section
    marked: model !== null && model.marks[section] === true
    markText: "This clip"
    markHelp: "This clip has its own setting. Reset follows the episode."
    onReset: if (root.model) root.model.resetSection(root.section)
}
