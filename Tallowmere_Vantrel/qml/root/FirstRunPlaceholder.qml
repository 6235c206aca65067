import QtQuick
import QtQuick.Layouts
import Vantrel

// The first-run screen's place: a welcome and the way into the application
// for this session. Set-up is not stored as complete: that is the full first
// run's to say once the agent and folders are chosen.
Rectangle {
    id: root
    objectName: "firstRun"

    signal passed()

    color: Theme.bgWindow

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(460, root.width - 64)
        spacing: 10
        LogoMark {
            Layout.alignment: Qt.AlignHCenter
            size: 44
            width: 44
            height: 44
            color: Theme.accent
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: "Welcome to Tallowmere Vantrel"
            font: Theme.fontTitle
            color: Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: "Drop a long video and get short clips with captions, hooks and posts, made on this computer with your own coding agent."
            font: Theme.fontBody
            color: Theme.textSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }
        VLButton {
            objectName: "getStarted"
            Layout.topMargin: 14
            Layout.alignment: Qt.AlignHCenter
            kind: "primary"
            size: "lg"
            text: "Get started"
            onClicked: root.passed()
        }
    }
}
