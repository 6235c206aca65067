import QtQuick
import Vantrel

// The still under a clip card: its poster, else the source at the clip's
// middle under a dark layer, else the plain fill.
Rectangle {
    id: root
    property ClipsTabModel tab: null
    property var card: ({})

    color: Theme.bgRaised
    clip: true

    ClipPosterImage {
        objectName: "posterImage"
        anchors.fill: parent
        visible: root.card.hasPoster === true
        tab: root.tab
        clipId: root.card.clipId || ""
        posterKey: root.card.posterKey || ""
    }
    Loader {
        anchors.fill: parent
        active: root.card.hasPoster !== true && (root.card.source || "") !== ""
        sourceComponent: Item {
            VideoFrame {
                objectName: "sourceStill"
                anchors.fill: parent
                url: root.card.source
                at: root.card.middle
            }
            Rectangle {
                anchors.fill: parent
                color: "black"
                opacity: 0.35
            }
        }
    }
}
