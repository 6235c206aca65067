import QtQuick
import QtQuick.Layouts
import Vantrel

// A grid of preset cards with their buttons: Edit (user presets only),
// Duplicate and a menu with Make default and, for user presets, Delete.
GridLayout {
    id: root
    property var rows: []
    property bool starters: false
    property PresetLibraryState library
    signal edit(string id)
    signal askDelete(string id)

    readonly property int cardsAcross: Math.max(1, Math.floor((width + 16) / (180 + 16)))
    columns: cardsAcross
    columnSpacing: 16
    rowSpacing: 20
    Layout.fillWidth: true

    Repeater {
        model: root.rows
        delegate: ColumnLayout {
            id: cell
            required property var modelData
            objectName: "cell_" + modelData.id
            spacing: 10
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.maximumWidth: 240
            Layout.preferredWidth: 10
            PresetCard {
                objectName: "card_" + cell.modelData.id
                Layout.fillWidth: true
                preset: cell.modelData
                badge: cell.modelData.badge
                meta: cell.modelData.meta
                isDefault: cell.modelData.isDefault
                hasSample: root.library.hasSample
                episodesRoot: root.library.episodesRoot
                onClicked: if (!root.starters) root.edit(cell.modelData.id)
            }
            RowLayout {
                spacing: 4
                VLButton {
                    objectName: "edit_" + cell.modelData.id
                    visible: !root.starters
                    text: "Edit"
                    kind: "secondary"
                    size: "sm"
                    onClicked: root.edit(cell.modelData.id)
                }
                VLButton {
                    objectName: "duplicate_" + cell.modelData.id
                    text: "Duplicate"
                    kind: "ghost"
                    size: "sm"
                    onClicked: root.edit(root.library.duplicate(cell.modelData.id))
                }
                MoreMenu {
                    objectName: "more_" + cell.modelData.id
                    label: "More"
                    items: {
                        const id = cell.modelData.id
                        const list = [{ title: "Make default", icon: "checkmark.circle", destructive: false, divider: false,
                                        action: function() { root.library.makeDefault(id) } }]
                        if (!root.starters)
                            list.push({ title: "Delete preset", icon: "trash", destructive: true, divider: true,
                                        action: function() { root.askDelete(id) } })
                        return list
                    }
                }
            }
        }
    }
}
