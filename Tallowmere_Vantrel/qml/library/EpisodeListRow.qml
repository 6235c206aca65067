import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One episode in the library's list: a small cover, the title and detail
// line, the duration and the status chip. A click opens the episode; the
// right button opens its menu.
AbstractButton {
    id: row
    required property var episode
    required property LibraryState library
    property int coverRevision: 0
    readonly property bool hovering: hovered

    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    Accessible.role: Accessible.Button
    Accessible.name: episode.accessibleName

    onClicked: library.open(episode.url)

    background: Rectangle {
        color: row.hovering ? Theme.bgControl : "transparent"
        radius: 0
    }

    contentItem: RowLayout {
        spacing: 12
        EpisodeCover {
            objectName: "cover"
            Layout.preferredWidth: 96
            Layout.preferredHeight: 54
            folder: row.episode.url
            revision: row.coverRevision
            radius: 6
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: row.episode.title
                textFormat: Text.PlainText
                font: Theme.fontBodyMedium
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "detail"
                Layout.fillWidth: true
                text: row.episode.detail
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            objectName: "duration"
            text: row.episode.duration
            font: Theme.fontMono
            color: Theme.textMuted
        }
        StatusChip {
            objectName: "statusChip"
            text: row.episode.statusLabel
            tone: row.episode.tone
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    EpisodeMenu {
        id: menu
        library: row.library
        url: row.episode.url
    }
}
