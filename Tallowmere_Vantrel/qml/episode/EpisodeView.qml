import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The screen of one open episode. It shows one of four layouts: the set-up
// sheet while the episode awaits set-up, the hand clip maker, the clip editor,
// or the episode itself (window bar, header, tabs and the chosen tab). The
// export sheet and the discard confirmation float over whichever shows.
Item {
    id: root
    objectName: "episodeScreen"

    property QtObject appModel: null
    property QtObject controller: null
    // The first tab and clip, chosen by whoever builds the screen.
    property string initialTab: "clips"
    property string initialOpenClip: ""
    readonly property EpisodeScreenModel screen: screenModel

    EpisodeScreenModel {
        id: screenModel
        appModel: root.appModel
        controller: root.controller
        Component.onCompleted: {
            tab = root.initialTab
            openClip = root.initialOpenClip
        }
    }

    // The episode is brought forward by whoever hands the screen its controller
    // (the root view asks for it each time the screen is built).

    StackLayout {
        id: layouts
        objectName: "layouts"
        anchors.fill: parent
        currentIndex: ["setup", "making", "editor", "episode"].indexOf(screenModel.layout)

        // Set-up: the window bar with Cancel, then the set-up sheet.
        ColumnLayout {
            objectName: "setupLayout"
            spacing: 0
            WindowBar {
                path: "New episode"
                parentTitle: "Episodes"
                parentAction: function() { screenModel.backToLibrary() }
                trailing: VLButton {
                    objectName: "cancelSetup"
                    kind: "ghost"
                    text: "Cancel"
                    onClicked: screenModel.confirmDiscard = true
                }
            }
            Loader {
                id: setupSlot
                objectName: "setupSlot"
                Layout.fillWidth: true
                Layout.fillHeight: true
                active: screenModel.layout === "setup"
                property QtObject appModel: root.appModel
                property QtObject controller: root.controller
                sourceComponent: ImportSetupView {
                    appModel: setupSlot.appModel
                    controller: setupSlot.controller
                }
            }
        }

        // The hand clip maker and the clip editor are screens of their own.
        // The maker is made anew each time it comes on screen.
        Loader {
            id: makingSlot
            objectName: "makingLayout"
            active: screenModel.layout === "making"
            property QtObject appModel: root.appModel
            property QtObject controller: root.controller
            property EpisodeScreenModel screen: screenModel
            sourceComponent: ClipMaker {
                appModel: makingSlot.appModel
                controller: makingSlot.controller
                hasSpan: true
                start: makingSlot.screen.makingStart
                end: makingSlot.screen.makingEnd
                onClose: makingSlot.screen.stopMaking()
                onMade: clipID => makingSlot.screen.madeClip(clipID)
            }
        }
        EditorView {
            objectName: "editorLayout"
            stack: screenModel.editor
            controller: root.controller
            appModel: root.appModel
            onClose: screenModel.openClip = ""
            onOpenClip: clipID => screenModel.openClip = clipID
            onExportAsked: screenModel.showExport = true
            onScheduleAsked: screenModel.scheduleClips()
        }

        ColumnLayout {
            objectName: "episodeLayout"
            spacing: 0
            WindowBar {
                objectName: "episodeBar"
                path: screenModel.title
                parentTitle: "Episodes"
                parentAction: function() { screenModel.backToLibrary() }
                trailing: [
                    StatusChip {
                        objectName: "statusChip"
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        text: screenModel.statusText
                        tone: screenModel.statusTone
                    },
                    MoreMenu {
                        objectName: "episodeMenu"
                        label: "Episode actions"
                        items: [
                            { title: "New episode from this video", icon: "plus.rectangle.on.rectangle",
                              action: function() { screenModel.newEpisodeFromThisVideo() } },
                            { title: "Show in file manager", icon: "folder",
                              action: function() { screenModel.showInFileManager() } },
                            { title: "Delete episode\u2026", icon: "trash", destructive: true, divider: true,
                              action: function() { screenModel.askToDelete() } }
                        ]
                    },
                    VLButton {
                        objectName: "exportButton"
                        visible: screenModel.showsExport
                        text: "Export"
                        symbol: "square.and.arrow.up"
                        onClicked: screenModel.showExport = true
                    },
                    VLButton {
                        objectName: "scheduleButton"
                        visible: screenModel.showsScheduleClips
                        kind: "primary"
                        text: "Schedule clips"
                        symbol: "calendar.badge.clock"
                        onClicked: screenModel.scheduleClips()
                    }
                ]
            }

            // The header: title, details with the suggestion, and the tabs.
            ColumnLayout {
                objectName: "episodeHeader"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 22
                spacing: 0
                EpisodeTitleField {
                    Layout.fillWidth: true
                    title: screenModel.title
                    screen: screenModel
                    controller: root.controller
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    spacing: 10
                    Text {
                        objectName: "detailsLine"
                        Layout.maximumWidth: Math.ceil(implicitWidth) // the layout rounds down; a cut pixel elides
                        Layout.fillWidth: true
                        text: screenModel.details
                        textFormat: Text.PlainText
                        font: Theme.fontSmall
                        color: Theme.textMuted
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    SuggestedTitle {
                        visible: screenModel.suggestedTitle !== ""
                        text: screenModel.suggestedTitle
                        agent: screenModel.suggestionAgent
                        onUse: root.controller.rename(screenModel.suggestedTitle)
                    }
                    Item { Layout.fillWidth: true }
                }
                // The last export's outcome: it names folders and documents' faults,
                // so it wraps (a few lines at most) rather than widen the screen.
                Text {
                    objectName: "exportLine"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0 // the header's width is the window's, never this text's
                    Layout.topMargin: 6
                    visible: text !== ""
                    text: screenModel.exportLine
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "projectProblem"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    Layout.topMargin: 6
                    visible: text !== ""
                    text: screenModel.projectProblem
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.danger
                    wrapMode: Text.Wrap
                }
                InterruptedExportNotice {
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                    controller: root.controller
                }
                VLTabBar {
                    objectName: "tabBar"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    tabs: screenModel.tabs
                    selection: screenModel.tab
                    onSelected: value => screenModel.chooseTab(value)
                }
            }

            // The chosen tab.
            StackLayout {
                objectName: "tabContent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: ["clips", "style", "writing", "schedule"].indexOf(screenModel.tab)

                // Clips: the clips tab, which holds the episode's timeline.
                ColumnLayout {
                    objectName: "clipsPage"
                    spacing: 0
                    Loader {
                        id: clipsSlot
                        objectName: "clipsSlot"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        property QtObject appModel: root.appModel
                        property QtObject controller: root.controller
                        property EpisodeScreenModel screen: screenModel
                        sourceComponent: ClipsTab {
                            appModel: clipsSlot.appModel
                            controller: clipsSlot.controller
                            open: clipID => clipsSlot.screen.openClip = clipID
                            make: (start, end) => start === undefined
                                  ? clipsSlot.screen.makeClip(false)
                                  : clipsSlot.screen.makeClip(true, start, end)
                        }
                    }
                }
                Loader {
                    id: styleSlot
                    objectName: "styleSlot"
                    property QtObject appModel: root.appModel
                    property QtObject controller: root.controller
                    sourceComponent: StyleTab {
                        appModel: styleSlot.appModel
                        controller: styleSlot.controller
                    }
                }
                Loader {
                    id: writingSlot
                    objectName: "writingPage"
                    // Made anew each time the tab is chosen, so its page state starts afresh.
                    active: screenModel.tab === "writing"
                    property QtObject controller: root.controller
                    sourceComponent: WritingTab { controller: writingSlot.controller }
                }
                Loader {
                    id: scheduleSlot
                    objectName: "schedulePage"
                    // Made anew each time the tab is chosen: the shown week and accounts start afresh.
                    active: screenModel.tab === "schedule"
                    property QtObject appModel: root.appModel
                    property QtObject controller: root.controller
                    sourceComponent: ScheduleTab {
                        appModel: scheduleSlot.appModel
                        controller: scheduleSlot.controller
                    }
                }
            }
        }
    }

    WindowDialog {
        id: discard
        objectName: "discardConfirmation"
        title: "Discard this import?"
        message: "The copy in your episodes folder goes to the Trash. Your original video stays where it is."
        onClosed: screenModel.confirmDiscard = false
        buttons: [
            VLButton {
                objectName: "keepSettingUp"
                text: "Keep setting up"
                onClicked: discard.close()
            },
            VLButton {
                objectName: "discardImport"
                kind: "danger"
                text: "Discard import"
                onClicked: {
                    discard.close()
                    root.controller.moveToTrash()
                }
            }
        ]
    }

    Loader {
        id: exportSheet
        objectName: "exportSheetLoader"
        active: screenModel.showExport
        sourceComponent: ExportSheet {
            controller: root.controller
            onClosed: screenModel.showExport = false
            Component.onCompleted: open()
        }
    }

    Connections {
        target: screenModel
        function onStateChanged() {
            if (screenModel.confirmDiscard && !discard.visible) discard.open()
            else if (!screenModel.confirmDiscard && discard.visible) discard.close()
        }
    }
}
