import QtQuick
import QtQuick.Layouts
import Vantrel

// One clip as a 9:16 tile: its still (and, while hovered or previewed, its
// muted looping preview), hook score, story or own-style mark, layout,
// length, render state, title and a "Rendered" line.
Item {
    id: root
    objectName: "clipCard"
    property ClipsTabModel tab: null
    property var card: ({})
    property bool selected: false
    property bool previewing: card.previewing === true
    property bool hovering: hover.hovered
    // What lies behind the card, for its rounded corners.
    property color backdrop: Theme.bgWindow

    implicitHeight: picture.height + 10 + texts.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: card.spokenLabel || ""

    HoverHandler { id: hover }

    Item {
        id: picture
        width: root.width
        height: Math.round(root.width * 16 / 9)

        Rectangle {
            id: mask
            anchors.fill: parent
            radius: 16
            color: Theme.bgRaised
            clip: true
            ClipThumb {
                anchors.fill: parent
                tab: root.tab
                card: root.card
            }
            Loader {
                objectName: "hoverPreview"
                anchors.fill: parent
                active: root.hovering || root.previewing
                sourceComponent: Item {
                    ClipHoverPreview {
                        id: preview
                        tab: root.tab
                        clipId: root.card.clipId || ""
                        active: true
                    }
                    PreviewVideo {
                        anchors.fill: parent
                        player: preview.player
                        fill: false
                        opacity: preview.ready ? 1 : 0
                    }
                }
            }
        }
        CornerMask {
            anchors.fill: parent
            radius: 16
            color: root.backdrop
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: Theme.lineSubtle
        }
        RowLayout {
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 4
            HookScore {
                objectName: "hookScore"
                visible: (root.card.hookScore ?? -1) >= 0
                score: Math.max(0, root.card.hookScore ?? 0)
                overVideo: true
            }
            Item { Layout.fillWidth: true }
            OverlayChip {
                objectName: "topChip"
                visible: root.card.topChip !== undefined && root.card.topChip !== null
                symbol: visible ? root.card.topChip.symbol : ""
                text: visible ? root.card.topChip.text : ""
            }
        }
        RowLayout {
            x: 8
            y: parent.height - 8 - height
            width: parent.width - 16
            spacing: 4
            OverlayChip {
                objectName: "layoutChip"
                symbol: root.card.layoutChip ? root.card.layoutChip.symbol : ""
                text: root.card.layoutChip ? root.card.layoutChip.text : ""
            }
            Item { Layout.fillWidth: true }
            OverlayChip {
                objectName: "durationChip"
                text: root.card.duration || ""
                mono: true
            }
        }
        OverlayChip {
            objectName: "renderingChip"
            anchors.centerIn: parent
            visible: root.card.centre === "rendering"
            symbol: "arrow.down.circle"
            text: root.card.centreText || ""
        }
        StatusChip {
            objectName: "failedChip"
            anchors.centerIn: parent
            visible: root.card.centre === "failed"
            text: "Render failed"
            tone: Tone.Error
        }
        Rectangle {
            objectName: "playMark"
            anchors.centerIn: parent
            readonly property bool wanted: root.card.centre === "" && root.hovering && !root.previewing
            visible: opacity > 0
            width: 44
            height: 44
            radius: 22
            color: Theme.textPrimary
            opacity: wanted ? 0.92 : 0
            Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
            KitIcon {
                anchors.centerIn: parent
                symbol: "play.fill"
                size: 16
                width: 16
                height: 16
                color: Theme.bgWindow
            }
        }
        Rectangle {
            objectName: "selectionRing"
            anchors.fill: parent
            anchors.margins: -4
            radius: 19
            color: "transparent"
            border.width: 2
            border.color: root.selected ? Theme.accent : "transparent"
        }
    }
    ColumnLayout {
        id: texts
        y: picture.height + 10
        width: root.width
        spacing: 2
        Text {
            objectName: "clipTitle"
            Layout.fillWidth: true
            text: root.card.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Theme.fontBodyMedium
            color: Theme.textPrimary
        }
        RowLayout {
            objectName: "renderedLine"
            visible: root.card.rendered === true
            spacing: 4
            KitIcon {
                symbol: "checkmark"
                size: 9
                width: 9
                height: 9
                color: Theme.textMuted
            }
            Text {
                text: "Rendered"
                font: Theme.fontSmall
                color: Theme.textMuted
            }
        }
    }
}
