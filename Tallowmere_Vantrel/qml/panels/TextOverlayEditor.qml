import QtQuick
import QtQuick.Layouts
import Vantrel

// The selected text's wording, look, size and timing. The wording previews as
// it is typed and is committed on Return, and on close when it changed since
// this editor last committed it (an undo in between stays undone).
ColumnLayout {
    id: root
    objectName: "textEditor"
    property ToolPanelModel model: null
    property string overlayId: ""
    readonly property var overlay: {
        const texts = model ? model.texts : []
        for (let i = 0; i < texts.length; ++i)
            if (texts[i].id === overlayId) return texts[i]
        return null
    }
    property string committed: ""
    property bool loaded: false

    spacing: 22

    function commit() {
        if (!root.model || !root.overlay) return
        if (wording.text !== root.overlay.text) root.model.commitTextWording(root.overlayId, wording.text)
        root.committed = wording.text
    }

    Component.onCompleted: {
        if (overlay) {
            wording.text = overlay.text
            committed = overlay.text
        }
        loaded = true
    }
    Component.onDestruction: {
        if (root.model && root.loaded && wording.text !== root.committed)
            root.model.commitTextWording(root.overlayId, wording.text)
    }

    Divider1 { Layout.fillWidth: true }
    PanelSection {
        objectName: "section_textEditor.text"
        title: "Text"
        MultiLineField {
            id: wording
            objectName: "wordingField"
            Layout.fillWidth: true
            minLines: 1
            maxLines: 4
            onTextChanged: if (root.loaded && root.model) root.model.previewTextWording(root.overlayId, text)
            onAccepted: root.commit()
        }
    }
    PanelSection {
        objectName: "section_textEditor.look"
        title: "Look"
        Segmented {
            objectName: "textTemplate"
            Layout.fillWidth: true
            block: true
            options: [{ value: "box", label: "Box" }, { value: "plain", label: "Plain" },
                      { value: "outline", label: "Outline" }]
            selection: root.overlay ? root.overlay.template : "box"
            onSelected: (value) => root.model.setTextField(root.overlayId, "template", value)
        }
        Row {
            spacing: 20
            Swatch {
                objectName: "textColourSwatch"
                name: "Text"
                hex: root.overlay ? root.overlay.textColor : ""
                onEdited: (hex) => root.model.setTextField(root.overlayId, "textColor", hex)
            }
            Swatch {
                objectName: "textAccentSwatch"
                visible: root.overlay !== null && root.overlay.template !== "plain"
                name: root.overlay && root.overlay.template === "outline" ? "Outline" : "Box"
                hex: root.overlay ? root.overlay.accentColor : ""
                onEdited: (hex) => root.model.setTextField(root.overlayId, "accentColor", hex)
            }
        }
    }
    PanelSection {
        objectName: "section_textEditor.size"
        title: "Size"
        VLSlider {
            objectName: "textSize"
            Layout.fillWidth: true
            lower: 0.03
            upper: 0.14
            value: root.overlay ? root.overlay.size : 0.065
            onMoved: (value) => root.model.previewTextSize(root.overlayId, value)
            onEditingChanged: (editing) => { if (!editing) root.model.commitTextSize(root.overlayId) }
        }
    }
    PanelSection {
        objectName: "section_textEditor.timing"
        title: "Timing"
        RowLayout {
            spacing: 8
            VLButton {
                objectName: "startHere"
                text: "Start here"
                kind: "secondary"
                size: "sm"
                onClicked: root.model.startTextHere(root.overlayId)
            }
            VLButton {
                objectName: "endHere"
                text: "End here"
                kind: "secondary"
                size: "sm"
                onClicked: root.model.endTextHere(root.overlayId)
            }
        }
        PanelHint { text: "Or drag its block on the Text track." }
    }
    VLButton {
        objectName: "deleteText"
        text: "Delete text"
        kind: "danger"
        size: "sm"
        onClicked: root.model.deleteText(root.overlayId)
    }
}
