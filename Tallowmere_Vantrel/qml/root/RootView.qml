import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Vantrel

// The main window's content: the first-run screen until set-up is complete,
// then the sidebar beside the screen the selection picks; and every dialog
// that belongs to the window as a whole. What it shows follows the app model.
Rectangle {
    id: root
    objectName: "rootView"

    // The app-wide model; absent when the window is loaded on its own.
    property QtObject appModel: null
    readonly property RootViewActions actions: rootActions

    readonly property bool setupComplete: !appModel || appModel.setupComplete
    readonly property bool sidebarShown: !appModel || appModel.showSidebar
    readonly property string selectionKind: appModel ? appModel.selectionKind : "library"
    readonly property string selectionFolder: appModel ? appModel.selectionFolder : ""

    color: Theme.bgWindow

    RootViewActions {
        id: rootActions
        objectName: "rootActions"
        appModel: root.appModel
    }

    // The agents' sign-in states, asked each time the window comes on screen.
    Component.onCompleted: {
        rootActions.refreshAgents()
        followAll()
    }
    Connections {
        target: root.Window.window
        function onVisibleChanged() {
            if (root.Window.window.visible) rootActions.refreshAgents()
        }
    }

    Loader {
        id: firstRun
        objectName: "firstRunLoader"
        anchors.fill: parent
        active: !root.setupComplete
        sourceComponent: FirstRunScreen {
            appModel: root.appModel
        }
    }

    Loader {
        id: working
        objectName: "workingLayout"
        anchors.fill: parent
        active: root.setupComplete
        sourceComponent: workingLayout
    }

    Component {
        id: workingLayout
        Item {
            // The sidebar and its divider slide in from the leading edge together.
            Item {
                id: sidebarSlot
                objectName: "sidebarSlot"
                width: root.sidebarShown ? 233 : 0
                height: parent.height
                clip: true
                visible: width > 0
                Behavior on width {
                    NumberAnimation { duration: Theme.switchDuration; easing.type: Easing.OutQuad }
                }
                Sidebar {
                    x: sidebarSlot.width - 233
                    width: 232
                    height: parent.height
                    appModel: root.appModel
                }
                VDivider1 {
                    objectName: "sidebarDivider"
                    x: sidebarSlot.width - 1
                    height: parent.height
                }
            }
            Rectangle {
                objectName: "detail"
                x: sidebarSlot.width
                width: parent.width - x
                height: parent.height
                color: Theme.bgWindow
                Loader {
                    id: detail
                    objectName: "detailLoader"
                    anchors.fill: parent
                    sourceComponent: {
                        switch (root.selectionKind) {
                        case "episode": return episodeScreen
                        case "presets": return presetsScreen
                        case "integrations": return integrationsScreen
                        case "settings": return settingsScreen
                        default: return libraryScreen
                        }
                    }
                    // The library runs the root view's import for a dropped video.
                    onLoaded: {
                        if (item && root.selectionKind === "library" && "importFile" in item)
                            item.importFile = function(url) { rootActions.importFile(url) }
                    }
                }
            }
        }
    }

    Component {
        id: libraryScreen
        LibraryView {
            appModel: root.appModel
        }
    }
    Component {
        id: episodeScreen
        Item {
            // One screen per episode folder: choosing another episode builds a fresh one.
            Repeater {
                model: [root.selectionFolder]
                EpisodeView {
                    required property string modelData
                    width: parent ? parent.width : 0
                    height: parent ? parent.height : 0
                    appModel: root.appModel
                    controller: rootActions.controllerFor(modelData)
                }
            }
        }
    }
    Component {
        id: presetsScreen
        PresetsView {
            objectName: "presetsScreen"
            appModel: root.appModel
        }
    }
    Component {
        id: integrationsScreen
        IntegrationsView {
            objectName: "integrationsScreen"
            appModel: root.appModel
        }
    }
    Component {
        id: settingsScreen
        SettingsView {
            objectName: "settingsScreen"
            appModel: root.appModel
        }
    }

    // Window-wide presentations, each raised by a model value and clearing it when it closes.
    AboutSheet {
        id: about
        objectName: "aboutSheet"
        onClosed: if (root.appModel) root.appModel.showAbout = false
    }

    FileDialog {
        id: chooser
        objectName: "videoChooser"
        title: "Import video"
        fileMode: FileDialog.OpenFile
        nameFilters: rootActions.videoNameFilters
        currentFolder: rootActions.videosFolder
        onAccepted: root.importChosen(selectedFile)
        onRejected: if (root.appModel) root.appModel.showImporter = false
    }

    WindowDialog {
        id: deleteConfirmation
        objectName: "deleteConfirmation"
        title: rootActions.deleteTitle
        message: "Its clips, renders, transcript and its copy of the video go to the Trash. The video you imported stays where it is."
        onClosed: rootActions.keepEpisode()
        buttons: [
            VLButton {
                objectName: "keepIt"
                text: "Keep it"
                onClicked: deleteConfirmation.close()
            },
            VLButton {
                objectName: "moveToTrash"
                kind: "danger"
                text: "Move to Trash"
                onClicked: {
                    rootActions.moveToTrash()
                    deleteConfirmation.close()
                }
            }
        ]
    }

    WindowDialog {
        id: problemAlert
        objectName: "problemAlert"
        title: root.appModel ? root.appModel.episodeProblem : ""
        onClosed: if (root.appModel) root.appModel.episodeProblem = ""
        buttons: [
            VLButton {
                objectName: "ok"
                kind: "primary"
                text: "OK"
                onClicked: problemAlert.close()
            }
        ]
    }

    // The chooser closed on a file: it becomes a new episode.
    function importChosen(file) {
        if (appModel) appModel.showImporter = false
        rootActions.importFile(file)
    }

    // Each presentation follows its model value; setting a value that is already set changes nothing.
    function follow(popup, shown) {
        if (shown && !popup.visible) popup.open()
        else if (!shown && popup.visible) popup.close()
    }
    function followAll() {
        if (!appModel) return
        follow(about, appModel.showAbout)
        follow(deleteConfirmation, appModel.confirmDelete !== "")
        follow(problemAlert, appModel.episodeProblem !== "")
        followChooser()
    }
    function followChooser() {
        if (appModel.showImporter && !chooser.visible) chooser.open()
        else if (!appModel.showImporter && chooser.visible) chooser.close()
    }
    Connections {
        target: root.appModel
        function onShowAboutChanged() { root.follow(about, root.appModel.showAbout) }
        function onConfirmDeleteChanged() { root.follow(deleteConfirmation, root.appModel.confirmDelete !== "") }
        function onEpisodeProblemChanged() { root.follow(problemAlert, root.appModel.episodeProblem !== "") }
        function onShowImporterChanged() { root.followChooser() }
    }
    onAppModelChanged: followAll()
}
