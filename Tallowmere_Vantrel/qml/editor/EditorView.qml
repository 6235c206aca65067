import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The clip editor: the toolbar over the transcript's place, the stage (or
// the reframe stage while framing by hand), the panel's place and the tool
// rail, with the timeline's place below. It carries the editor's keys.
FocusScope {
    id: root
    property QtObject stack: null
    property QtObject controller: null
    property QtObject appModel: null
    // The views of the transcript, the tool panel and the timeline; none leaves an empty area.
    property Component transcriptComponent: Component { TranscriptColumn {} }
    property Component panelComponent: Component { ToolPanel {} }
    property Component timelineComponent: Component { ClipTimeline {} }
    readonly property QtObject session: stack ? stack.session : null
    readonly property QtObject player: stack ? stack.player : null
    readonly property EditorScreenModel screen: screenModel

    signal close()
    signal openClip(string clipID)
    signal exportAsked()
    signal scheduleAsked()

    focus: true

    EditorScreenModel {
        id: screenModel
        objectName: "editorScreenModel"
        stack: root.stack
        appModel: root.appModel
        onOpenRequested: clipID => root.openClip(clipID)
        // Another clip opened (Ctrl+Down, the toolbar's arrows): the field
        // that had the keys belonged to the last clip. The same clip's
        // stack announced again (its edits do) leaves the keys where they are.
        onStackChanged: if (stack !== root.keysTakenFor) root.takeKeys()
    }

    // The editor sits inside other screens' focus scopes, so its own `focus`
    // reaches the keyboard only when it is a window's root: the workspace
    // takes the keys each time the editor comes on screen and each time it
    // shows another clip (a field or button focused before is let go), so
    // Space, Ctrl+arrows, Ctrl+Delete and Esc work at once.
    property QtObject keysTakenFor: null
    function takeKeys() {
        if (!root.visible || !root.stack) return
        root.keysTakenFor = root.stack
        workspaceKeys.forceActiveFocus(Qt.OtherFocusReason)
    }
    // Holds the keys for the workspace; they rise from it to the handler below.
    Item {
        id: workspaceKeys
        objectName: "workspaceKeys"
        focus: true
    }
    onVisibleChanged: takeKeys()
    Component.onCompleted: takeKeys()

    Rectangle {
        anchors.fill: parent
        color: Theme.bgWindow
    }

    // A press outside the field being typed in gives the keys back to the workspace.
    WorkspaceFocus {
        anchors.fill: parent
        home: workspaceKeys

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            EditorToolbar {
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                screen: screenModel
                session: root.session
                onClose: root.leave()
                onExportAsked: root.exportAsked()
                onScheduleAsked: root.scheduleAsked()
            }
            Banner {
                objectName: "saveErrorBanner"
                visible: root.session !== null && root.session.saveError !== ""
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                kind: "error"
                text: root.session ? root.session.saveError : ""
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                EditorSlot {
                    objectName: "transcriptSlot"
                    Layout.preferredWidth: 340
                    Layout.fillHeight: true
                    sourceComponent: root.transcriptComponent
                    session: root.session
                    controller: root.controller
                    appModel: root.appModel
                    player: root.player
                    stack: root.stack
                }
                VDivider1 { Layout.fillHeight: true }
                Loader {
                    objectName: "stageArea"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    sourceComponent: root.session && root.session.reframing ? reframeStage : previewStage
                }
                VDivider1 { Layout.fillHeight: true }
                EditorSlot {
                    objectName: "panelSlot"
                    Layout.preferredWidth: 320
                    Layout.fillHeight: true
                    sourceComponent: root.panelComponent
                    session: root.session
                    controller: root.controller
                    appModel: root.appModel
                    player: root.player
                    stack: root.stack
                    playback: screenModel.line
                }
                VDivider1 { Layout.fillHeight: true }
                ToolRail {
                    Layout.preferredWidth: 68
                    Layout.fillHeight: true
                    session: root.session
                    tools: screenModel.tools
                    onPicked: name => screenModel.pickTool(name)
                }
            }

            EditorSlot {
                objectName: "timelineSlot"
                Layout.fillWidth: true
                Layout.preferredHeight: item && item.implicitHeight > 0 ? item.implicitHeight : 252
                sourceComponent: root.timelineComponent
                session: root.session
                controller: root.controller
                appModel: root.appModel
                player: root.player
                stack: root.stack
                playback: screenModel.line
            }
        }
    }

    Component {
        id: previewStage
        EditorStage {
            screen: screenModel
            stack: root.stack
        }
    }
    Component {
        id: reframeStage
        ReframeStage {
            screen: screenModel
            session: root.session
        }
    }

    // What was typed is kept before the editor closes.
    function leave() {
        screenModel.commitTyped()
        root.close()
    }

    // While a text is being typed its keys are its own.
    function editingText() {
        const item = root.Window.activeFocusItem
        return item !== null && (item instanceof TextInput || item instanceof TextEdit)
    }

    Keys.onPressed: event => {
        if (editingText()) return
        const command = (event.modifiers & Qt.ControlModifier) !== 0
        switch (event.key) {
        case Qt.Key_Space:
            screenModel.togglePlay()
            event.accepted = true
            break
        case Qt.Key_Backspace:
        case Qt.Key_Delete:
            if (!command) return
            screenModel.deleteSelection()
            event.accepted = true
            break
        case Qt.Key_Left:
        case Qt.Key_Right:
            if (!command) return
            screenModel.stepPlayhead(event.key === Qt.Key_Left, (event.modifiers & Qt.ShiftModifier) !== 0)
            event.accepted = true
            break
        case Qt.Key_Escape:
            if (command) return
            screenModel.clearSelection()
            event.accepted = true
            break
        }
    }

    Shortcut {
        sequences: ["Ctrl+Z"]
        enabled: root.visible && root.session !== null && root.session.canUndo
        onActivated: root.session.undo()
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Z"]
        enabled: root.visible && root.session !== null && root.session.canRedo
        onActivated: root.session.redo()
    }
    Shortcut {
        sequences: ["Ctrl+B"]
        enabled: root.visible && root.session !== null
        onActivated: root.session.splitAtPlayhead()
    }
    Shortcut {
        sequences: ["Ctrl+T"]
        enabled: root.visible && root.session !== null
        onActivated: screenModel.addText()
    }
    Shortcut {
        sequences: ["Ctrl+Escape"]
        enabled: root.visible
        onActivated: root.leave()
    }
    Shortcut {
        sequences: ["Ctrl+Up"]
        enabled: root.visible && screenModel.canPrevious
        onActivated: screenModel.openPrevious()
    }
    Shortcut {
        sequences: ["Ctrl+Down"]
        enabled: root.visible && screenModel.canNext
        onActivated: screenModel.openNext()
    }
    Repeater {
        model: 9
        delegate: Item {
            required property int index
            Shortcut {
                sequences: ["Ctrl+" + (index + 1)]
                enabled: root.visible
                onActivated: screenModel.pickToolAt(index + 1)
            }
        }
    }
}
