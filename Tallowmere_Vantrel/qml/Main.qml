import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The main window's shell: the menu commands and an empty working area. The
// root view, sidebar and library screens are placed here by their own views.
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

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "sidebar"
            visible: !main.appModel || main.appModel.showSidebar
            Layout.preferredWidth: 232
            Layout.fillHeight: true
            color: "#0E0E11"

            Label {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 20
                text: "Vantrel"
                font.pixelSize: 20
                font.weight: Font.Bold
                color: "#F4F4F5"
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                anchors.centerIn: parent
                text: "Drop a long video to start an episode"
                font.pixelSize: 16
                color: "#8A8A94"
            }
        }
    }
}
