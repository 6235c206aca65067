import QtQuick
import Vantrel

// A place in the editor for a view of its own (transcript, panel,
// timeline): the view gets the editor's objects, and until there is a
// view the place stays an empty area.
Loader {
    id: slot
    property QtObject session: null
    property QtObject controller: null
    property QtObject appModel: null
    property QtObject player: null
    property QtObject stack: null
    property QtObject playback: null

    onLoaded: {
        for (const name of ["session", "controller", "appModel", "player", "stack", "playback"]) {
            if (name in item) item[name] = Qt.binding(function() { return slot[name] })
        }
    }

    Rectangle {
        anchors.fill: parent
        z: -1
        color: Theme.bgWindow
    }
}
