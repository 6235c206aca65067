import QtQuick
import QtQuick.Layouts
import Vantrel

// One episode in the library grid: a 16:9 cover with the status chip and the
// duration, the title, one detail line and, while the episode is transcribed
// or planned, a progress bar. It draws only; its cell opens the episode.
Item {
    id: card
    // One entry of the library state's visible episodes.
    required property var episode
    property int coverRevision: 0
    readonly property bool hovering: hover.hovered

    implicitWidth: 280
    implicitHeight: cover.height + texts.implicitHeight + 12 + 14

    property color borderColor: hovering ? Theme.lineStrong : Theme.lineSubtle
    Behavior on borderColor { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }

    Accessible.role: Accessible.Button
    Accessible.name: episode.accessibleName

    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.bgSurface
    }

    EpisodeCover {
        id: cover
        objectName: "cover"
        width: card.width
        height: Math.round(card.width * 9 / 16)
        folder: card.episode.url
        revision: card.coverRevision
        radius: 12
        roundBottom: false

        StatusChip {
            objectName: "statusChip"
            x: 10
            y: 10
            text: card.episode.statusLabel
            tone: card.episode.tone
        }
        Rectangle {
            objectName: "durationBadge"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            width: durationText.implicitWidth + 12
            height: durationText.implicitHeight + 4
            radius: 4
            color: Theme.scrim
            Text {
                id: durationText
                anchors.centerIn: parent
                text: card.episode.duration
                font: Theme.fontMono
                color: Theme.textPrimary
            }
        }
    }

    ColumnLayout {
        id: texts
        x: 14
        y: cover.height + 12
        width: card.width - 28
        spacing: 2
        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: card.episode.cardTitle
            textFormat: Text.PlainText
            font: Theme.fontBodyMedium
            color: Theme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "detail"
            Layout.fillWidth: true
            text: card.episode.cardDetail
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        VLProgressBar {
            objectName: "progress"
            visible: card.episode.hasProgress
            Layout.fillWidth: true
            Layout.topMargin: 8
            value: card.episode.progress
        }
    }

    Rectangle {
        objectName: "border"
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: card.borderColor
    }
}
