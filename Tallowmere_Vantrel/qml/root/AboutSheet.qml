import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The About sheet: the product's name and version.
Popup {
    id: root

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 360
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 28

    Overlay.modal: Rectangle {
        color: Theme.backdrop
    }

    background: Rectangle {
        color: Theme.bgSurface
        radius: 12
        border.width: 1
        border.color: Theme.lineStrong
    }

    contentItem: ColumnLayout {
        spacing: 10
        Wordmark {
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            objectName: "version"
            Layout.alignment: Qt.AlignHCenter
            visible: Qt.application.version !== ""
            text: "Version " + Qt.application.version
            font: Theme.fontSmall
            color: Theme.textMuted
        }
        Text {
            Layout.fillWidth: true
            text: "Turns one long video into short clips with captions, hooks and ready-written posts."
            font: Theme.fontBody
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        VLButton {
            objectName: "closeAbout"
            Layout.topMargin: 8
            Layout.alignment: Qt.AlignHCenter
            text: "Close"
            onClicked: root.close()
        }
    }
}
