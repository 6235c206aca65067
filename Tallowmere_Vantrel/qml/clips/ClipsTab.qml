import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The episode's clips. While the episode is processed: its steps beside the
// clips found so far and placeholders. Otherwise: the request bar, the
// layout filter and sort, the episode's timeline, and the grid, driven by
// mouse or keyboard.
Item {
    id: root
    objectName: "clipsTab"

    property QtObject appModel: null
    property QtObject controller: null
    // The host's actions: open a clip in the editor (takes its id), and open
    // the clip maker (takes an optional span).
    property var open: null
    property var make: null

    ClipsTabModel {
        id: clipsModel
        objectName: "clipsTabModel"
        controller: root.controller
        onOpenRequested: (clipId) => { if (root.open) root.open(clipId) }
        onConfirmDeleteChanged: {
            if (confirmDelete !== "" && !deleteDialog.opened) deleteDialog.open()
            else if (confirmDelete === "" && deleteDialog.opened) deleteDialog.close()
        }
    }
    readonly property ClipsTabModel model: clipsModel
    // The cards mark the keyboard's card while the keys are the grid's: on the
    // grid or on the view itself, not on a control inside the view (whose
    // own ring shows then).
    // Coming on screen (the episode opened, the editor closed) with the keys
    // nowhere, the grid's view takes them, so the arrows work at once.
    function takeLooseKeys() {
        const window = root.Window.window
        if (!root.visible || !window) return
        const item = window.activeFocusItem
        if (item === null || item === window.contentItem || !item.visible) scroller.forceActiveFocus()
    }
    onVisibleChanged: Qt.callLater(takeLooseKeys)
    Component.onCompleted: Qt.callLater(takeLooseKeys)
    readonly property bool gridHasKeys: {
        const item = root.Window.activeFocusItem
        return item !== null && (item === scroller || item === scroller.contentItem || item.objectName === "clipGrid")
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgWindow
    }

    ScrollView {
        id: scroller
        objectName: "clipsScroller"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: content.implicitHeight + 60
        // The keys start here; the view is no Tab stop of its own: as a focus
        // scope it would hand Tab to the control last focused inside it and
        // skip the others. The grid is the Tab stop for the arrow keys.
        focus: true
        readonly property Flickable flick: contentItem

        Keys.onPressed: (event) => {
            event.accepted = clipsModel.keyPressed(event.key, event.modifiers, clipsModel.isTextItem(root.Window.activeFocusItem))
        }

        Item {
            width: scroller.availableWidth
            implicitHeight: content.implicitHeight + 60
            TapHandler { onTapped: scroller.forceActiveFocus() }

            Loader {
                id: content
                objectName: "faceLoader"
                x: 32
                y: 20
                width: parent.width - 64
                onWidthChanged: clipsModel.gridWidth = Math.max(0, width)
                sourceComponent: clipsModel.processing ? processingFace : normalFace
            }
        }
    }

    Component {
        id: processingFace
        RowLayout {
            objectName: "processingFace"
            spacing: 24
            ColumnLayout {
                Layout.preferredWidth: 300
                Layout.maximumWidth: 300
                Layout.alignment: Qt.AlignTop
                spacing: 12
                ProcessingSteps { tab: clipsModel }
                Text {
                    Layout.fillWidth: true
                    Layout.leftMargin: 2
                    Layout.rightMargin: 2
                    text: "You can close this window. Work carries on, and you'll get a notification when the clips are ready."
                    wrapMode: Text.Wrap
                    font: Theme.fontSmall
                    color: Theme.textMuted
                }
                RowLayout {
                    visible: clipsModel.planning || clipsModel.paused
                    spacing: 8
                    VLButton {
                        objectName: "processingDetails"
                        text: clipsModel.showDetails ? "Hide details" : "Show details"
                        kind: "ghost"
                        size: "sm"
                        onClicked: clipsModel.toggleDetails()
                    }
                    VLButton {
                        objectName: "processingStop"
                        visible: clipsModel.planning
                        text: "Stop"
                        kind: "ghost"
                        size: "sm"
                        onClicked: clipsModel.stop()
                    }
                }
                AgentDetails {
                    visible: clipsModel.showDetails
                    tab: clipsModel
                    onHide: clipsModel.showDetails = false
                }
            }
            ColumnLayout {
                id: rightColumn
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 16
                PausedBanner {
                    visible: clipsModel.paused
                    tab: clipsModel
                }
                ProblemBanner {
                    visible: clipsModel.problem !== ""
                    tab: clipsModel
                }
                ClipGrid {
                    objectName: "processingGrid"
                    Layout.fillWidth: true
                    columns: 4
                    rowSpacing: 16
                    tab: clipsModel
                    cards: clipsModel.processingCards
                    skeletons: clipsModel.skeletonCount
                    flick: scroller.flick
                    gridFocused: root.gridHasKeys
                }
            }
        }
    }

    Component {
        id: normalFace
        ColumnLayout {
            objectName: "normalFace"
            spacing: 16
            ProblemBanner {
                visible: clipsModel.problem !== ""
                tab: clipsModel
            }
            Banner {
                objectName: "clipsDocumentProblem"
                visible: root.controller !== null && root.controller.clipsProblem !== ""
                Layout.fillWidth: true
                kind: "error"
                text: root.controller !== null ? root.controller.clipsProblem : ""
            }
            RunningAgentPanel {
                visible: clipsModel.agentRunning
                tab: clipsModel
            }
            AgentDetails {
                visible: clipsModel.showDetails && clipsModel.hasActivity
                tab: clipsModel
                onHide: clipsModel.showDetails = false
            }
            AskBar { tab: clipsModel }
            RowLayout {
                objectName: "filterBar"
                Layout.fillWidth: true
                spacing: 12
                FilterSegmented {
                    visible: clipsModel.hasClips
                    options: clipsModel.filterOptions
                    selection: clipsModel.filter
                    onSelected: (value) => clipsModel.filter = value
                }
                VLSelect {
                    objectName: "sortSelect"
                    visible: clipsModel.hasClips
                    selectWidth: 170
                    symbol: "arrow.up.arrow.down"
                    options: clipsModel.sortOptions
                    selection: clipsModel.sort
                    onSelected: (value) => clipsModel.sort = value
                }
                Item { Layout.fillWidth: true }
            }
            EpisodeTimeline {
                id: timeline
                visible: timeline.model.shows
                Layout.fillWidth: true
                controller: root.controller
                highlighted: clipsModel.focusedClip
                onOpen: clipID => { if (root.open) root.open(clipID) }
                onMake: (hasSpan, start, end) => {
                    if (!root.make) return
                    if (hasSpan) root.make(start, end)
                    else root.make()
                }
            }
            ClipGrid {
                objectName: "clipGrid"
                activeFocusOnTab: visible
                visible: clipsModel.hasClips && clipsModel.cards.count > 0
                Layout.fillWidth: true
                columns: clipsModel.columnCount
                rowSpacing: 20
                tab: clipsModel
                cards: clipsModel.cards
                flick: scroller.flick
                gridFocused: root.gridHasKeys
            }
            Text {
                objectName: "emptyFilter"
                visible: clipsModel.emptyFilterText !== ""
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                text: clipsModel.emptyFilterText
                textFormat: Text.PlainText
                font: Theme.fontBody
                color: Theme.textMuted
            }
            Card {
                objectName: "emptyState"
                visible: !clipsModel.hasClips
                Layout.fillWidth: true
                padding: 24
                fill: Theme.bgSurface
                stroke: Theme.lineSubtle
                RowLayout {
                    width: parent.width
                    spacing: 16
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            text: "No clips yet"
                            font: Theme.fontHeading
                            color: Theme.textPrimary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: clipsModel.emptyText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.fontBody
                            color: Theme.textMuted
                        }
                    }
                    VLButton {
                        objectName: "getClips"
                        text: "Get clips"
                        symbol: "sparkles"
                        kind: "primary"
                        size: "md"
                        onClicked: clipsModel.planClips()
                    }
                }
            }
        }
    }

    WindowDialog {
        id: deleteDialog
        objectName: "deleteClipDialog"
        title: "Delete this clip?"
        message: clipsModel.confirmDeleteMessage
        onClosed: clipsModel.deleteCancelled()
        buttons: [
            VLButton {
                objectName: "keepClip"
                text: "Keep it"
                onClicked: deleteDialog.close()
            },
            VLButton {
                objectName: "deleteClip"
                kind: "danger"
                text: "Delete clip"
                onClicked: {
                    clipsModel.deleteConfirmed()
                    deleteDialog.close()
                }
            }
        ]
    }
}
