import QtQuick
import Vantrel

// Where look changes go: the whole episode or only this clip.
Segmented {
    id: root
    property ToolPanelModel model: null

    options: [{ value: "episode", label: "All clips" }, { value: "clip", label: "This clip" }]
    selection: model ? model.scope : "episode"
    onSelected: (value) => { if (root.model) root.model.setScope(value) }

    HoverHandler { id: hover }
    PlainToolTip {
        text: "All clips changes the episode's style. This clip changes only this one."
        shown: hover.hovered
    }
}
