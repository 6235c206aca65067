import QtQuick
import QtQuick.Controls
import Vantrel

// The context menu of one episode, shared by the grid's cards and the list's
// rows. Every item acts through the library state, which asks the app model.
Menu {
    id: menu
    property LibraryState library: null
    property string url: ""

    padding: 4
    background: Rectangle {
        implicitWidth: 220
        color: Theme.bgRaised
        radius: 8
        border.width: 1
        border.color: Theme.lineStrong
    }

    component Entry: MenuItem {
        id: entry
        property bool destructive: false
        implicitHeight: 30
        contentItem: Text {
            leftPadding: 6
            text: entry.text
            font: Theme.fontBody
            color: entry.destructive ? Theme.danger : Theme.textPrimary
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 6
            color: entry.highlighted ? Theme.bgHover : "transparent"
        }
    }

    Entry {
        objectName: "openItem"
        text: "Open"
        onTriggered: menu.library.open(menu.url)
    }
    Entry {
        objectName: "newFromVideoItem"
        text: "New episode from this video"
        onTriggered: menu.library.newEpisodeFromSameVideo(menu.url)
    }
    Entry {
        objectName: "showItem"
        text: "Show in file manager"
        onTriggered: menu.library.showInFileManager(menu.url)
    }
    MenuSeparator {
        contentItem: Rectangle {
            implicitHeight: 1
            color: Theme.lineStrong
        }
    }
    Entry {
        objectName: "deleteItem"
        text: "Delete episode\u2026"
        destructive: true
        onTriggered: menu.library.askToDelete(menu.url)
    }
}
