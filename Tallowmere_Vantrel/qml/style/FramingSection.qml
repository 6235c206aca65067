import QtQuick
import QtQuick.Layouts
import Vantrel

// The framing group of the style form: the episode-wide layout.
ColumnLayout {
    id: root
    required property StyleFormModel form

    spacing: 22
    Layout.fillWidth: true

    PanelSection {
        objectName: "section_layout.framing"
        title: "Framing"
        marked: root.form.marks["layout.framing"] === true
        markText: root.form.changedLabel
        onReset: root.form.reset("layout.framing")
        LayoutTiles {
            objectName: "layoutTiles"
            Layout.fillWidth: true
            modes: ["auto", "fill", "split", "screenshare", "three", "four", "gameplay"]
            selected: root.form.values.layout || "auto"
            onPicked: (mode) => root.form.set("layout", mode)
        }
        PanelHint {
            objectName: "layoutHint"
            text: root.form.texts.layoutHint
        }
    }
}
