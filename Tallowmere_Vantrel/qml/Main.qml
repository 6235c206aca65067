import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: main
    objectName: "main"
    title: "Vantrel"
    width: 1280
    height: 800
    minimumWidth: 1100
    minimumHeight: 700
    visible: true
    color: "#141416"

    palette.window: "#141416"
    palette.windowText: "#F2F2F4"
    palette.base: "#1C1C1F"
    palette.text: "#F2F2F4"
    palette.button: "#26262B"
    palette.buttonText: "#F2F2F4"
    palette.highlight: "#7C5CFF"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "sidebar"
            Layout.preferredWidth: 232
            Layout.fillHeight: true
            color: "#1A1A1D"

            Label {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 20
                text: "Vantrel"
                font.pixelSize: 20
                font.weight: Font.Bold
                color: "#F2F2F4"
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                anchors.centerIn: parent
                text: "Drop a video to start an episode"
                font.pixelSize: 16
                color: "#9A9AA3"
            }
        }
    }
}
