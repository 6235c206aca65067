import QtQuick
import QtQuick.Controls
import Vantrel

// The screenshot run's window: borderless, the canvas size, the app's
// background and accent, holding the one scene it was asked for.
ApplicationWindow {
    id: window
    objectName: "snapshotWindow"
    flags: Qt.FramelessWindowHint
    color: "#09090B"

    property QtObject appModel: null
    // "library", "episode", "editor", "gallery", "maker", "export", "presets",
    // "preseteditor", "integrations", "settings", "about", "firstrun2/3/4".
    property string scene: "library"
    property QtObject controller: null
    property string tab: "clips"
    property string openClip: ""
    property string presetId: ""
    property int firstRunPage: -1
    property string selectItem: ""

    // The same colours the main window gives the controls Qt draws itself.
    palette.window: "#09090B"
    palette.windowText: "#F4F4F5"
    palette.base: "#141418"
    palette.alternateBase: "#1B1B21"
    palette.text: "#F4F4F5"
    palette.placeholderText: "#8A8A94"
    palette.button: "#1B1B21"
    palette.buttonText: "#F4F4F5"
    palette.brightText: "#F4F4F5"
    palette.light: "#24242B"
    palette.midlight: "#2F2F37"
    palette.mid: "#34343D"
    palette.dark: "#34343D"
    palette.shadow: "#000000"
    palette.highlight: "#FF6A3D"
    // Qt's controls mark a chosen row with a dark tint of the accent: light text on it.
    palette.highlightedText: "#F4F4F5"
    palette.link: "#FF8F6B"
    palette.toolTipBase: "#24242B"
    palette.toolTipText: "#F4F4F5"

    Loader {
        objectName: "sceneLoader"
        anchors.fill: parent
        sourceComponent: {
            switch (window.scene) {
            case "episode":
            case "editor": return window.controller ? episodeScene : emptyLibrary
            case "maker": return window.controller ? makerScene : emptyLibrary
            case "export": return window.controller ? exportScene : emptyLibrary
            case "gallery": return galleryScene
            case "preseteditor": return presetEditorScene
            case "about": return aboutScene
            case "firstrun2":
            case "firstrun3":
            case "firstrun4": return firstRunScene
            default: return rootScene
            }
        }
    }

    Component {
        id: rootScene
        RootView {
            appModel: window.appModel
            Component.onCompleted: if (window.selectItem !== "") window.appModel.select(window.selectItem)
        }
    }
    // The episode scenes over an empty library show the library itself.
    Component {
        id: emptyLibrary
        RootView {
            appModel: window.appModel
        }
    }
    Component {
        id: episodeScene
        EpisodeView {
            appModel: window.appModel
            controller: window.controller
            initialTab: window.tab
            initialOpenClip: window.openClip
        }
    }
    Component {
        id: makerScene
        ClipMaker {
            appModel: window.appModel
            controller: window.controller
        }
    }
    Component {
        id: exportScene
        Item {
            ExportSheet {
                id: sheet
                controller: window.controller
            }
            Component.onCompleted: sheet.open()
        }
    }
    Component {
        id: galleryScene
        ComponentGallery {}
    }
    Component {
        id: presetEditorScene
        PresetsView {
            appModel: window.appModel
            editing: window.presetId
        }
    }
    Component {
        id: aboutScene
        Item {
            AboutSheet {
                id: about
            }
            Component.onCompleted: about.open()
        }
    }
    Component {
        id: firstRunScene
        FirstRunScreen {
            appModel: window.appModel
            startStep: window.firstRunPage
        }
    }
}
