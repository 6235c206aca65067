import QtQuick
import Vantrel

// A drawn stand-in for a vertical video frame: a dark gradient with a soft
// figure, for previews before the user has an episode of their own.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#2A2D35" }
        GradientStop { position: 1.0; color: "#121318" }
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.30
        width: parent.width * 0.30
        height: width
        radius: width / 2
        color: "#3A3E48"
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.30 + parent.width * 0.34
        width: parent.width * 0.62
        height: parent.height - y
        radius: width * 0.3
        color: "#333742"
    }
}
