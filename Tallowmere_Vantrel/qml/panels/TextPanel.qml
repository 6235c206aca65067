import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The clip's text overlays: add one at the playhead, a row per text, and the
// editor of the selected one. Texts belong to the clip; there is no scope.
ColumnLayout {
    id: root
    property ToolPanelModel model: null
    property QtObject playback: null
    readonly property var texts: model ? model.texts : []
    // Changes only when another text is selected, so the editor is made afresh per text.
    readonly property string editorId: model ? model.selectedText : ""
    // The text the open editor edits; changed only while no editor is open, so
    // a closing editor still commits to its own text.
    property string openId: ""

    spacing: 22

    function select(id) {
        const at = root.model.selectText(id)
        if (at >= 0 && root.playback) root.playback.seek(at)
    }

    VLButton {
        objectName: "addText"
        Layout.fillWidth: true
        block: true
        text: "Add text at the playhead"
        symbol: "plus"
        kind: "secondary"
        size: "md"
        onClicked: root.model.addText()
    }
    PanelSection {
        objectName: "section_text.list"
        title: "On this clip"
        note: root.texts.length > 0 ? String(root.texts.length) : ""
        Repeater {
            model: root.texts
            delegate: Rectangle {
                id: row
                required property var modelData
                objectName: "textRow_" + modelData.id
                Layout.fillWidth: true
                implicitHeight: rowLayout.implicitHeight + 20
                radius: 8
                color: Theme.bgSurface
                border.width: 1
                border.color: root.editorId === modelData.id ? Theme.accent
                              : rowHover.hovered ? Theme.lineHover : Theme.lineSubtle
                HoverHandler { id: rowHover }
                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: root.select(row.modelData.id)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: rowMenu.popup()
                }
                Menu {
                    id: rowMenu
                    MenuItem { text: "Delete text"; onTriggered: root.model.deleteText(row.modelData.id) }
                }
                RowLayout {
                    id: rowLayout
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 10
                    BadgeIcon { symbol: "character"; size: 28 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "textRowText"
                            Layout.fillWidth: true
                            text: row.modelData.text
                            textFormat: Text.PlainText
                            font: Theme.fontSmallMedium
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            objectName: "textRowTime"
                            visible: row.modelData.timeLine !== ""
                            text: row.modelData.timeLine
                            textFormat: Text.PlainText
                            font: Theme.mono(11)
                            color: Theme.textMuted
                        }
                    }
                    VLButton {
                        objectName: "deleteTextRow"
                        symbol: "trash"
                        iconOnly: true
                        kind: "ghost"
                        size: "sm"
                        Accessible.name: "Delete text"
                        onClicked: root.model.deleteText(row.modelData.id)
                        HoverHandler { id: trashHover }
                        PlainToolTip { text: "Delete this text \u00B7 Ctrl+Z brings it back"; shown: trashHover.hovered }
                    }
                }
            }
        }
        PanelHint {
            text: "Text sits on the video between two moments. Add a name, a quote or a call to action, then drag it into place on the preview."
        }
    }
    Loader {
        id: editorLoader
        objectName: "textEditorLoader"
        Layout.fillWidth: true
        active: false
        sourceComponent: Component { TextOverlayEditor { model: root.model; overlayId: root.openId } }
    }
    onEditorIdChanged: {
        editorLoader.active = false
        openId = editorId
        editorLoader.active = editorId !== ""
    }
    Component.onCompleted: {
        openId = editorId
        editorLoader.active = editorId !== ""
    }
}
