import QtQuick
import Vantrel

// A looked-up video's picture with its length in the corner; the film
// placeholder while it loads, when it fails and when there is none.
Item {
    id: root
    objectName: "linkThumb"
    // An http(s) address from the site, already checked; "" for none.
    property string url: ""
    // Seconds; below 0 for unknown.
    property real duration: -1

    implicitWidth: 176
    implicitHeight: 99

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 8
        color: "#24242B"
        clip: true

        Image {
            id: picture
            objectName: "linkThumbPicture"
            anchors.fill: parent
            // Fetched by the application's own network layer, with a size cap.
            source: root.url !== "" ? "image://linkthumb/" + encodeURIComponent(root.url) : ""
            asynchronous: true
            cache: false
            fillMode: Image.PreserveAspectCrop
            visible: status === Image.Ready
        }
        KitIcon {
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            symbol: "film"
            size: 18
            width: 18
            height: 18
            color: "#8A8A94"
        }
        OverlayChip {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 6
            visible: root.duration >= 0
            mono: true
            text: root.duration >= 0 ? Kit.durationLabel(root.duration) : ""
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: "#23232A"
    }
}
