import QtQuick
import QtQuick.Layouts
import Vantrel

// How the clip fills its frame: its shape, its layout, the layout of the
// piece under the playhead and hand-set framing. Every change is the clip's.
ColumnLayout {
    id: root
    property ToolPanelModel model: null
    property QtObject session: null
    readonly property var piece: model ? model.piece : ({ present: false })

    spacing: 22

    PanelSection {
        objectName: "section_layout.shape"
        title: "Shape"
        Segmented {
            objectName: "shapeChoice"
            Layout.fillWidth: true
            block: true
            options: [{ value: "9:16", label: "9:16" }, { value: "1:1", label: "1:1" },
                      { value: "4:5", label: "4:5" }, { value: "16:9", label: "16:9" }]
            selection: root.model ? root.model.aspect : ""
            onSelected: (value) => root.model.setAspect(value)
        }
    }
    PanelSection {
        objectName: "section_layout.framing"
        title: "Framing"
        LayoutTiles {
            objectName: "layoutTiles"
            Layout.fillWidth: true
            modes: ["auto", "fill", "split", "screenshare", "three", "four", "gameplay"]
            selected: root.model ? root.model.framing : "auto"
            onPicked: (mode) => root.model.setFraming(mode)
        }
        PanelHint {
            text: "Auto follows whoever is speaking and shows two to four people together while they go back and forth."
        }
    }
    PanelSection {
        objectName: "section_layout.playhead"
        title: "At the playhead"
        note: root.piece.present ? root.piece.label : ""
        RowLayout {
            visible: root.piece.present === true
            spacing: 8
            VLSelect {
                objectName: "pieceLayout"
                small: true
                options: [{ value: "fill", title: "Fill" }, { value: "split", title: "Split" },
                          { value: "screenshare", title: "Screen" }, { value: "three", title: "Three" },
                          { value: "four", title: "Four" }, { value: "gameplay", title: "Gameplay" }]
                selection: root.piece.layout
                onSelected: (value) => root.model.setPieceLayout(value)
            }
            VLButton {
                objectName: "pieceAutomatic"
                visible: root.piece.covered === true
                text: "Automatic"
                kind: "ghost"
                size: "sm"
                onClicked: root.model.pieceAutomatic()
            }
        }
        PanelHint {
            objectName: "pieceHint"
            visible: root.piece.present === true && root.piece.hint !== ""
            text: root.piece.hint || ""
        }
        RowLayout {
            spacing: 8
            VLButton {
                objectName: "adjustFraming"
                text: "Adjust framing"
                symbol: "crop"
                kind: "secondary"
                size: "sm"
                onClicked: if (root.session) root.session.startReframing()
            }
            VLButton {
                objectName: "backToAutomatic"
                visible: root.model !== null && root.model.reframedAtPlayhead
                text: "Back to automatic"
                kind: "ghost"
                size: "sm"
                onClicked: if (root.session) root.session.clearReframe()
            }
        }
        PanelHint {
            objectName: "framingHint"
            text: root.model ? root.model.framingHint : ""
        }
        Repeater {
            model: root.model ? root.model.crops : []
            delegate: RowLayout {
                required property var modelData
                objectName: "cropRow"
                spacing: 8
                KitIcon {
                    symbol: modelData.following ? "scope" : "crop"
                    size: 12
                    width: 12
                    height: 12
                    color: Theme.textMuted
                }
                Text {
                    text: modelData.times
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "cropKind"
                    text: modelData.kind
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                }
            }
        }
        PanelHint {
            objectName: "reframeNote"
            visible: text !== ""
            text: root.model ? root.model.reframeNote : ""
        }
    }
}
