import QtQuick
import Vantrel

// The episode library screen: cards or list of every episode, sort and filter.
Item {
    id: library
    objectName: "libraryView"

    // The app-wide model; absent when the view is loaded on its own.
    property QtObject appModel: null

    Text {
        anchors.centerIn: parent
        text: "Drop a long video to start an episode"
        font: Theme.fontBody
        color: Theme.textSecondary
    }
}
