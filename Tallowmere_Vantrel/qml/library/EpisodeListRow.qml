import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One episode in the library's list: a small cover, the title and detail
// line, the duration and the status chip. The left button opens the episode;
// the right one opens its menu.
Item {
    id: row
    required property var episode
    required property LibraryState library
    property int coverRevision: 0
    readonly property bool hovering: hover.hovered

    implicitHeight: content.implicitHeight + 20
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: episode.accessibleName
    Accessible.onPressAction: library.open(episode.url)
    Keys.onSpacePressed: library.open(episode.url)
    Keys.onReturnPressed: library.open(episode.url)

    // The whole row takes hits, its empty parts included; not animated.
    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: row.hovering ? Theme.bgControl : "transparent"
    }

    RowLayout {
        id: content
        x: 16
        y: 10
        width: row.width - 32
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

    HoverHandler { id: hover }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: row.library.open(row.episode.url)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        // At the pointer: the platform may not know where the cursor is.
        onTapped: (eventPoint) => menu.popup(eventPoint.position.x, eventPoint.position.y)
    }
    EpisodeMenu {
        id: menu
        library: row.library
        url: row.episode.url
    }
}
