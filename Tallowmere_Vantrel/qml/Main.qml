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

    // Every role, so the controls drawn by Qt itself (menus, the fallback file
    // chooser) stay dark too: its header is painted in "light".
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

    // Alt and a title's underlined letter, or F10, open the menus from the
    // keyboard; each row shows the keys of its command.
    menuBar: MenuBar {
        id: menus
        objectName: "menuBar"
        Shortcut {
            sequences: ["F10"]
            onActivated: menus.openFromKeyboard()
        }
        function openFromKeyboard() {
            const first = menus.itemAt(0)
            if (first) first.triggered()
        }
        Menu {
            objectName: "fileMenu"
            title: "&File"
            delegate: MenuRow {}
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
                enabled: main.appModel ? main.appModel.links.available : false
                onTriggered: if (main.appModel) main.appModel.importFromLink()
            }
            Action {
                objectName: "quit"
                text: "Quit"
                shortcut: "Ctrl+Q"
                onTriggered: main.quitAsked()
            }
        }
        Menu {
            objectName: "viewMenu"
            title: "&View"
            delegate: MenuRow {}
            Action {
                objectName: "toggleSidebar"
                text: !main.appModel || main.appModel.showSidebar ? "Hide sidebar" : "Show sidebar"
                shortcut: "Ctrl+0"
                onTriggered: if (main.appModel) main.appModel.showSidebar = !main.appModel.showSidebar
            }
        }
        Menu {
            objectName: "helpMenu"
            title: "&Help"
            delegate: MenuRow {}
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

    // Closing the window while work runs (an import, transcription, analysis,
    // an agent run, renders, an export, a send) only hides it: the work
    // carries on, a notice says so the first time, and launching the
    // application again shows the window. Closing it idle quits.
    onClosing: (close) => {
        if (!appModel) return
        if (appModel.workRunning()) {
            appModel.keepWorkingWithoutWindow()
            return
        }
        Qt.quit()
    }
    // Hidden, the application ends once its work has.
    Timer {
        objectName: "quitWhenIdle"
        interval: 2000
        repeat: true
        running: !main.visible && main.appModel !== null
        onTriggered: if (!main.appModel.workRunning()) Qt.quit()
    }

    // Quit always ends the process; while work runs it asks first, naming
    // what would be cut off.
    function quitAsked() {
        const question = appModel ? appModel.quitQuestion() : ""
        if (question === "import") quitDuringImport.open()
        else if (question === "send") quitDuringSend.open()
        else if (question === "work") quitDuringWork.open()
        else Qt.quit()
    }
    WindowDialog {
        id: quitDuringWork
        objectName: "quitDuringWork"
        title: "Work is still running"
        message: "If you quit now, the transcription, analysis, renders and exports under way stop. Close the window instead and they carry on without it."
        buttons: [
            VLButton {
                objectName: "keepWorking"
                text: "Keep working"
                onClicked: quitDuringWork.close()
            },
            VLButton {
                objectName: "quitWhileWorking"
                kind: "danger"
                text: "Quit"
                onClicked: {
                    quitDuringWork.close()
                    Qt.quit()
                }
            }
        ]
    }
    WindowDialog {
        id: quitDuringSend
        objectName: "quitDuringSend"
        title: "Clips are still being sent"
        message: "If you quit now, the clip being uploaded may or may not reach the service, and the clips after it aren't sent. Posts whose upload is cut off read \u201cUpload state unknown\u201d until you check the service."
        buttons: [
            VLButton {
                objectName: "keepSending"
                text: "Keep sending"
                onClicked: quitDuringSend.close()
            },
            VLButton {
                objectName: "quitWhileSending"
                kind: "danger"
                text: "Quit"
                onClicked: {
                    quitDuringSend.close()
                    Qt.quit()
                }
            }
        ]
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
                    quitDuringImport.close()
                    Qt.quit()
                }
            }
        ]
    }
}
