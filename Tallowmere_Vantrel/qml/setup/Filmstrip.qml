import QtQuick
import Vantrel

// A row of `count` stills taken evenly from the video between `start` and
// `end` (the whole duration when `end` is below 0), filling the size it is given.
Item {
    id: root
    property url url
    property real duration: 0
    property int count: 24
    property real start: 0
    property real end: -1
    readonly property int framesLoaded: strip.framesLoaded
    readonly property bool loading: strip.loading

    StillStrip {
        id: strip
        objectName: "stillStrip"
        anchors.fill: parent
        url: root.url
        duration: root.duration
        count: root.count
        start: root.start
        end: root.end
    }
}
