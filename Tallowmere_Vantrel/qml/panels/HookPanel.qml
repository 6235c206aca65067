import QtQuick
import QtQuick.Layouts
import Vantrel

// The clip's hook line (saved into the clip) and the hook's look (through the
// session's setters, by the scope). "Ask for 3 more" hands the agent a request
// and shows its work in the ask panel.
ColumnLayout {
    id: root
    property ToolPanelModel model: null
    property QtObject session: null
    readonly property var look: model ? model.hookLook : ({})
    // The clip's line as last loaded, and the line being edited: loaded when
    // the panel opens and again whenever the clip's line changes.
    property string clipHook: ""
    property string hook: ""

    spacing: 22

    function set(field, value) { if (root.session) root.session.setStyle(field, value) }
    function save() { if (root.model) root.model.saveHook(root.hook) }

    function load() {
        if (!root.model || root.model.clipHook === root.clipHook) return
        root.clipHook = root.model.clipHook
        root.hook = root.clipHook
    }
    Component.onCompleted: {
        if (root.model) root.clipHook = root.model.clipHook
        root.hook = root.clipHook
    }
    Connections {
        target: root.model
        function onChanged() { root.load() }
    }
    onHookChanged: {
        if (!root.model) return
        const capped = root.model.cappedHook(hook)
        if (capped !== hook) hook = capped
        if (hookField.text !== hook) hookField.text = hook
    }

    ToggleRow {
        objectName: "showHook"
        title: "Show the hook"
        isOn: root.look.enabled === true
        onToggled: (on) => root.set("hookEnabled", on)
    }
    PanelSection {
        objectName: "section_hook.text"
        title: "Text"
        note: "This clip"
        MultiLineField {
            id: hookField
            objectName: "hookField"
            Layout.fillWidth: true
            minLines: 2
            maxLines: 4
            placeholder: "The line that stops the scroll"
            onTextChanged: if (text !== root.hook) root.hook = text
            onAccepted: root.save()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                objectName: "hookCounter"
                text: root.model ? root.model.hookCounter(root.hook) : ""
                textFormat: Text.PlainText
                font: Theme.mono(12)
                color: root.model && root.model.hookCounterWarns(root.hook) ? Theme.warn : Theme.textMuted
            }
            Text { text: "\u00B7"; textFormat: Text.PlainText; font: Theme.fontSmall; color: Theme.textMuted }
            Text {
                objectName: "askForMore"
                text: "Ask for 3 more"
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.accentText
                TapHandler { onTapped: root.model.askForMoreHooks() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            Item { Layout.fillWidth: true }
            VLButton {
                objectName: "saveHook"
                visible: root.hook !== root.clipHook
                text: "Save"
                kind: "secondary"
                size: "sm"
                onClicked: root.save()
            }
        }
    }
    ColumnLayout {
        objectName: "hookBlocks"
        visible: root.look.enabled === true
        Layout.fillWidth: true
        spacing: 22

        LookSection {
            model: root.model
            section: "hook.look"
            title: "Look"
            Segmented {
                objectName: "hookTemplate"
                block: true
                options: [{ value: "bar", label: "Bar" }, { value: "card", label: "Card" },
                          { value: "plain", label: "Plain" }]
                selection: root.look.template
                onSelected: (value) => root.set("hookTemplate", value)
            }
        }
        LookSection {
            model: root.model
            section: "hook.colours"
            title: "Colours"
            Row {
                spacing: 20
                Swatch {
                    objectName: "hookBoxSwatch"
                    name: "Box"
                    hex: root.look.backgroundColor || ""
                    onEdited: (hex) => root.set("hookBackgroundColor", hex)
                }
                Swatch {
                    objectName: "hookTextSwatch"
                    name: "Text"
                    hex: root.look.textColor || ""
                    onEdited: (hex) => root.set("hookTextColor", hex)
                }
            }
        }
        LookSection {
            model: root.model
            section: "hook.font"
            title: "Font"
            FontPicker {
                Layout.fillWidth: true
                objectName: "hookFont"
                name: root.look.font || ""
                onEdited: (name) => root.set("hookFont", name)
            }
        }
        LookSection {
            model: root.model
            section: "hook.duration"
            title: "On screen for"
            note: root.look.durationNote || ""
            VLSlider {
                objectName: "hookDuration"
                Layout.fillWidth: true
                lower: 1.0
                upper: 8.0
                step: 0.5
                value: root.look.duration || 1.0
                onMoved: (value) => root.model.previewHookDuration(value)
                onEditingChanged: (editing) => { if (!editing) root.model.commitHookDuration() }
            }
        }
        LookSection {
            model: root.model
            section: "hook.position"
            title: "Position"
            PanelHint { text: "Drag the hook up or down on the video." }
        }
    }
}
