import QtQuick
import Vantrel

// A clip of an episode as a still in the style being edited, in a 9:16 box
// fitted into the space given; "Preview" until a still is drawn.
Item {
    id: root
    property string folder: ""
    property string clipId: ""
    property string styleJson: ""
    readonly property alias preview: still

    readonly property real boxWidth: Math.min(width, height * 0.5625)
    readonly property real boxHeight: boxWidth / 0.5625

    Rectangle {
        objectName: "previewBox"
        anchors.centerIn: parent
        width: root.boxWidth
        height: root.boxHeight
        radius: 8
        color: "#1D1F22"
        clip: true
        StylePreview {
            id: still
            objectName: "stylePreview"
            anchors.fill: parent
            folder: root.folder
            clipId: root.clipId
            styleJson: root.styleJson
        }
        Text {
            objectName: "previewPlaceholder"
            anchors.centerIn: parent
            visible: !still.hasImage
            text: "Preview"
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.textMuted
        }
    }
}
