import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The link import while it runs: fetching the tools, the look-up, the video
// with its sizes, the download's progress and the merge.
Card {
    id: root
    objectName: "linkImportCard"
    required property LinkImporter importer
    readonly property string phase: importer.phase

    Layout.fillWidth: true

    ColumnLayout {
        width: parent.width
        spacing: 12

        // Fetching the downloader.
        ColumnLayout {
            visible: root.phase === "gettingTools"
            Layout.fillWidth: true
            spacing: 8
            RowLayout {
                spacing: 8
                Spinner { size: 14 }
                Text {
                    text: "Getting the downloader ready"
                    font: Theme.fontBodyMedium
                    color: Theme.textPrimary
                }
            }
            VLProgressBar { Layout.fillWidth: true; value: root.importer.progress }
            Text {
                objectName: "toolsText"
                text: root.importer.toolsText
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textMuted
            }
        }

        // Looking the link up.
        ColumnLayout {
            visible: root.phase === "lookingUp"
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                spacing: 8
                Spinner { size: 14 }
                Text {
                    text: "Looking up the video"
                    font: Theme.fontBodyMedium
                    color: Theme.textPrimary
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.importer.source
                textFormat: Text.PlainText
                font: Theme.fontMono
                color: Theme.textMuted
                elide: Text.ElideMiddle
            }
        }

        // The video.
        RowLayout {
            visible: root.phase === "ready" || root.phase === "downloading" || root.phase === "merging"
            Layout.fillWidth: true
            spacing: 14
            LinkThumb {
                Layout.preferredWidth: 176
                Layout.preferredHeight: 99
                url: root.importer.thumbnail
                duration: root.importer.duration
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Text {
                    objectName: "videoTitle"
                    Layout.fillWidth: true
                    text: root.importer.videoTitle
                    textFormat: Text.PlainText
                    font: Theme.inter(15, Font.DemiBold)
                    color: Theme.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "videoSubtitle"
                    Layout.fillWidth: true
                    text: root.importer.videoSubtitle
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    elide: Text.ElideRight
                }
            }
        }

        // Choosing a size.
        RowLayout {
            visible: root.phase === "ready"
            Layout.fillWidth: true
            spacing: 8
            VLSelect {
                objectName: "sizeSelect"
                selectWidth: 200
                options: root.importer.choices.map((c, i) => ({ value: i, title: c.text }))
                selection: root.importer.choiceIndex
                onSelected: (value) => root.importer.choiceIndex = value
            }
            Item { Layout.fillWidth: true }
            VLButton {
                text: "Cancel"
                kind: "ghost"
                size: "md"
                onClicked: root.importer.cancel()
            }
            VLButton {
                objectName: "downloadButton"
                text: "Download"
                kind: "primary"
                size: "md"
                onClicked: root.importer.download()
            }
            Shortcut {
                enabled: root.visible && root.phase === "ready"
                sequence: "Ctrl+Return"
                onActivated: root.importer.download()
            }
        }
        Text {
            objectName: "notice"
            visible: root.phase === "ready" && root.importer.notice !== ""
            Layout.fillWidth: true
            text: root.importer.notice
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.warn
            wrapMode: Text.Wrap
        }

        // Downloading.
        RowLayout {
            visible: root.phase === "downloading"
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                VLProgressBar { Layout.fillWidth: true; value: root.importer.progress }
                Text {
                    objectName: "downloadDetail"
                    Layout.fillWidth: true
                    text: root.importer.detailText
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    elide: Text.ElideRight
                }
            }
            VLButton {
                text: "Cancel"
                kind: "secondary"
                size: "md"
                onClicked: root.importer.reset()
            }
        }

        // Merging.
        RowLayout {
            visible: root.phase === "merging"
            spacing: 8
            Spinner { size: 14 }
            Text {
                text: "Putting the picture and sound together"
                font: Theme.fontSmall
                color: Theme.textSecondary
            }
        }
    }
}
