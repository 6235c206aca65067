import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// What an empty library shows: the invitation and a drop zone.
ScrollView {
    id: welcome
    required property LibraryState library

    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    contentWidth: availableWidth
    contentHeight: column.implicitHeight + 2 * 72

    ColumnLayout {
        id: column
        x: 32
        y: 72
        width: welcome.availableWidth - 64
        spacing: 24

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            spacing: 10
            Text {
                objectName: "welcomeTitle"
                Layout.fillWidth: true
                text: "Turn one long video into a week of clips"
                font.family: Theme.interFamily
                font.pixelSize: 32
                font.weight: Font.DemiBold
                font.letterSpacing: -0.8
                color: Theme.textPrimary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "welcomeText"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 520
                Layout.fillWidth: true
                text: welcome.library.welcomeText
                textFormat: Text.PlainText
                font: Theme.inter(14, Font.Normal)
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: fontMetrics.height + 4
                FontMetrics { id: fontMetrics; font: Theme.inter(14, Font.Normal) }
            }
        }
        DropZone {
            objectName: "welcomeDropZone"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 640
            title: "Drop a long video here"
            hint: "MP4, MOV, MKV, WebM and most other videos. It never leaves this computer."
            over: welcome.library.dropping
            horizontal: false
            trailing: [
                VLButton {
                    text: "Choose a file"
                    kind: "secondary"
                    size: "md"
                    onClicked: welcome.library.chooseFile()
                }
            ]
        }
        Loader {
            objectName: "welcomeLinkPanelLoader"
            active: welcome.library.appModel !== null
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            sourceComponent: LinkImportPanel { importer: welcome.library.appModel.links }
        }
    }
}
