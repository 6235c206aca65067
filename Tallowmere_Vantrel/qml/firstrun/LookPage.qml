import QtQuick
import QtQuick.Layouts
import Vantrel

// Step 3: the starter look every new episode starts from; a click makes it
// the default at once.
ColumnLayout {
    id: root
    objectName: "lookPage"
    property FirstRunModel model

    spacing: 24

    PageHeader {
        title: "Pick a look for your clips"
        subtitle: "Captions, the hook title and clean-up all come from this preset. Every new episode starts from it, and you can change it any time in Presets."
    }

    RowLayout {
        id: tiles
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: root.model ? root.model.starters : []
            delegate: StarterTile {
                required property var modelData
                // Equal whole-point widths, so the three pictures end on one line.
                Layout.preferredWidth: Math.floor((tiles.width - 2 * tiles.spacing) / 3)
                Layout.alignment: Qt.AlignTop
                presetID: modelData.id
                name: modelData.name
                summary: modelData.summary
                selected: root.model.defaultPresetID === modelData.id
                onPicked: root.model.pickPreset(modelData.id)
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        BackButton { onClicked: root.model.goBack() }
        Item { Layout.fillWidth: true }
        ContinueButton { onClicked: root.model.next() }
    }
}
