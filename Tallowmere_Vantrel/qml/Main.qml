import QtQuick
import QtQuick.Controls
import Vantrel

// The main window: the menu commands, which only set app model values, and
// the root view, which shows what those values ask for.
ApplicationWindow {
    id: main
    objectName: "main"
    title: "Tallowmere Vantrel"
    width: 1280
    height: 800
    minimumWidth: 1100
    minimumHeight: 700
    visible: true
    color: "#09090B"

    // The app-wide model; absent when the window is loaded on its own.
    property QtObject appModel: null

    palette.window: "#09090B"
    palette.windowText: "#F4F4F5"
    palette.base: "#141418"
    palette.text: "#F4F4F5"
    palette.button: "#1B1B21"
    palette.buttonText: "#F4F4F5"
    palette.highlight: "#FF6A3D"

    menuBar: MenuBar {
        Menu {
            title: "File"
            Action {
                objectName: "importVideo"
                text: "Import video…"
                shortcut: "Ctrl+O"
                onTriggered: if (main.appModel) main.appModel.showImporter = true
            }
            Action {
                objectName: "importLink"
                text: "Import from a link…"
                shortcut: "Ctrl+Shift+O"
                onTriggered: if (main.appModel) main.appModel.importFromLink()
            }
        }
        Menu {
            title: "View"
            Action {
                objectName: "toggleSidebar"
                text: !main.appModel || main.appModel.showSidebar ? "Hide sidebar" : "Show sidebar"
                shortcut: "Ctrl+0"
                onTriggered: if (main.appModel) main.appModel.showSidebar = !main.appModel.showSidebar
            }
        }
        Menu {
            title: "Help"
            Action {
                objectName: "about"
                text: "About Tallowmere Vantrel"
                onTriggered: if (main.appModel) main.appModel.showAbout = true
            }
        }
    }

    RootView {
        anchors.fill: parent
        appModel: main.appModel
    }
}
