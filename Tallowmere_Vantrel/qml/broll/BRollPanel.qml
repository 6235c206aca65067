import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Vantrel

// Footage over the clip: the clip's pieces, how the selected one shows and
// where it starts and ends, the user's own videos and the stock search.
// Pieces belong to the clip; there is no scope.
ColumnLayout {
    id: root
    objectName: "brollPanel"
    property QtObject session: null
    property QtObject controller: null
    property QtObject playback: null
    readonly property BRollPanelModel model: brollModel
    // What is typed into the key field; the panel's own, gone with the panel.
    property string key: ""
    property string query: ""

    spacing: 22

    BRollPanelModel {
        id: brollModel
        session: root.session
        controller: root.controller
    }

    function select(id) {
        const at = brollModel.select(id)
        if (at >= 0 && root.playback) root.playback.seek(at)
    }

    PanelHint {
        objectName: "brollIntro"
        text: "Footage plays over the clip while the speaker keeps talking. It starts at the playhead."
    }

    PanelSection {
        objectName: "section_broll.clip"
        visible: brollModel.items.length > 0
        title: "On this clip"
        note: String(brollModel.items.length)
        Repeater {
            model: brollModel.items
            delegate: Rectangle {
                id: card
                required property var modelData
                objectName: "brollCard_" + modelData.id
                Layout.fillWidth: true
                implicitHeight: cardRow.implicitHeight + 20
                radius: 8
                color: Theme.bgSurface
                border.width: 1
                border.color: modelData.selected ? Theme.accent : Theme.lineSubtle
                TapHandler { onTapped: root.select(card.modelData.id) }
                RowLayout {
                    id: cardRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 10
                    BadgeIcon { symbol: "photo.on.rectangle"; size: 28 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            objectName: "brollCardTitle"
                            Layout.fillWidth: true
                            text: card.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.fontSmallMedium
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            objectName: "brollCardTime"
                            visible: card.modelData.subtitle !== ""
                            text: card.modelData.subtitle
                            textFormat: Text.PlainText
                            font: Theme.mono(11)
                            color: Theme.textMuted
                        }
                    }
                }
            }
        }
    }

    PanelSection {
        objectName: "section_broll.show"
        visible: brollModel.selectedId !== ""
        title: "Show it as"
        Segmented {
            objectName: "brollMode"
            Layout.fillWidth: true
            block: true
            options: brollModel.modes
            selection: brollModel.selectedMode
            onSelected: (value) => brollModel.setMode(value)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            VLButton {
                objectName: "brollStartHere"
                text: "Start here"
                kind: "secondary"
                size: "sm"
                onClicked: brollModel.startHere()
            }
            VLButton {
                objectName: "brollEndHere"
                text: "End here"
                kind: "secondary"
                size: "sm"
                onClicked: brollModel.endHere()
            }
            Item { Layout.fillWidth: true }
            VLButton {
                objectName: "brollRemove"
                text: "Remove"
                kind: "danger"
                size: "sm"
                onClicked: brollModel.remove()
            }
        }
    }

    PanelSection {
        objectName: "section_broll.own"
        title: "Your footage"
        note: brollModel.folderNote
        PanelHint {
            objectName: "ownEmpty"
            visible: brollModel.own.length === 0
            text: "Put videos in that folder and they show up here."
        }
        // A positioner with sizes from the column's width: tiles that appear
        // later (Refresh) are sized at once.
        Grid {
            id: ownGrid
            objectName: "ownGrid"
            visible: brollModel.own.length > 0
            Layout.fillWidth: true
            // The column gives the width; the tiles' own sizes never feed back into it.
            Layout.preferredWidth: 1
            columns: 3
            spacing: 6
            Repeater {
                model: brollModel.own
                delegate: Rectangle {
                    id: tile
                    required property var modelData
                    required property int index
                    objectName: "ownTile_" + index
                    width: (ownGrid.width - 12) / 3
                    height: width / 1.6
                    radius: 6
                    color: Theme.bgRaised
                    clip: true
                    VideoFrame {
                        anchors.fill: parent
                        url: tile.modelData.url
                        at: 1.0
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.lineSubtle
                    }
                    HoverHandler { id: ownHover }
                    TapHandler { onTapped: brollModel.addFile(tile.modelData.path) }
                    PlainToolTip { text: tile.modelData.tooltip; shown: ownHover.hovered }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            VLButton {
                objectName: "brollChooseFile"
                text: "Choose a file"
                kind: "secondary"
                size: "sm"
                onClicked: chooser.open()
            }
            VLButton {
                objectName: "brollOpenFolder"
                text: "Open folder"
                symbol: "folder"
                kind: "ghost"
                size: "sm"
                onClicked: brollModel.openFolder()
            }
            Item { Layout.fillWidth: true }
            VLButton {
                objectName: "brollRefresh"
                symbol: "arrow.clockwise"
                iconOnly: true
                kind: "ghost"
                size: "sm"
                Accessible.name: "Refresh"
                onClicked: brollModel.refresh()
            }
        }
    }

    PanelSection {
        objectName: "section_broll.stock"
        title: "Stock footage from Pexels"
        RowLayout {
            visible: !brollModel.hasKey
            Layout.fillWidth: true
            spacing: 6
            VLTextField {
                objectName: "stockKey"
                Layout.fillWidth: true
                small: true
                placeholder: "Pexels API key"
                input.echoMode: TextInput.Password
                text: root.key
                onTextEdited: root.key = text
            }
            VLButton {
                objectName: "stockSaveKey"
                text: "Save"
                kind: "secondary"
                size: "sm"
                onClicked: if (brollModel.saveKey(root.key)) root.key = ""
            }
        }
        PanelHint {
            objectName: "stockKeyHint"
            visible: !brollModel.hasKey
            text: brollModel.keyHint
        }
        RowLayout {
            visible: brollModel.hasKey
            Layout.fillWidth: true
            spacing: 6
            SearchField {
                objectName: "stockSearch"
                Layout.fillWidth: true
                small: true
                placeholder: "City at night, laptop typing"
                text: root.query
                onEdited: (typed) => root.query = typed
                Keys.onReturnPressed: brollModel.search(root.query)
                Keys.onEnterPressed: brollModel.search(root.query)
            }
            Spinner {
                objectName: "stockSpinner"
                visible: brollModel.searching
                size: 12
                line: 2
                color: Theme.accent
                track: Theme.bgHover
            }
        }
        // Never hidden: a layout shown again after being hidden lays out its new
        // tiles at zero height. Without results it holds nothing.
        GridLayout {
            objectName: "stockGrid"
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 6
            rowSpacing: 6
            Repeater {
                model: brollModel.results
                delegate: Rectangle {
                    id: result
                    required property var modelData
                    required property int index
                    objectName: "stockTile_" + modelData.id
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: width / 1.6
                    radius: 6
                    color: Theme.bgRaised
                    clip: true
                    Image {
                        anchors.fill: parent
                        source: result.modelData.thumbnail
                        asynchronous: true
                        fillMode: Image.PreserveAspectCrop
                    }
                    OverlayChip {
                        anchors.left: parent.left
                        anchors.bottom: parent.bottom
                        anchors.margins: 4
                        mono: true
                        text: result.modelData.chip
                    }
                    HoverHandler { id: stockHover }
                    TapHandler { onTapped: brollModel.download(result.index) }
                    PlainToolTip { text: result.modelData.tooltip; shown: stockHover.hovered }
                }
            }
        }
        PanelHint {
            visible: brollModel.hasKey && brollModel.results.length > 0
            text: "Videos from Pexels, free to use."
        }
    }

    PanelHint {
        objectName: "brollMessage"
        visible: brollModel.message !== ""
        text: brollModel.message
    }

    FileDialog {
        id: chooser
        title: "Choose a video"
        acceptLabel: "Add as B-roll"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Videos (*.mp4 *.m4v *.mov)"]
        onAccepted: brollModel.addFile(selectedFile)
    }
}
