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

    // Closing ends the application; while a video is still being copied in,
    // the user is asked first (the half-made copy is cleared at next launch).
    property bool leaveConfirmed: false
    onClosing: (close) => {
        if (leaveConfirmed || !appModel || appModel.importsRunning === 0) return
        close.accepted = false
        quitDuringImport.open()
    }
    WindowDialog {
        id: quitDuringImport
        objectName: "quitDuringImport"
        title: "A video is still being imported"
        message: "If you quit now, the import stops and the episode isn't made. You can import the video again later."
        buttons: [
            VLButton {
                objectName: "keepImporting"
                text: "Keep importing"
                onClicked: quitDuringImport.close()
            },
            VLButton {
                objectName: "quitAnyway"
                kind: "danger"
                text: "Quit"
                onClicked: {
                    main.leaveConfirmed = true
                    quitDuringImport.close()
                    main.close()
                }
            }
        ]
    }
}
