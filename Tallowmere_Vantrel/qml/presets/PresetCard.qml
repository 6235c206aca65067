import QtQuick
import QtQuick.Layouts
import Vantrel

// One preset as a tile: a 4:5 poster of its style on the user's latest clip
// (or on a drawn mock-up), its name with an optional badge, and a line of
// detail. The border tells chosen, default and hovered apart. Clicks belong to the user.
ColumnLayout {
    id: root
    property var preset: ({})          // {id, name, summary, styleJson}
    property bool selected: false
    property string badge: ""
    property string meta: ""
    property bool isDefault: false
    property bool hasSample: false
    property string episodesRoot: ""
    signal clicked()

    readonly property bool hovering: hover.hovered
    readonly property var style: {
        try { return JSON.parse(preset.styleJson || "{}") } catch (e) { return ({}) }
    }
    spacing: 10
    Accessible.role: Accessible.Button
    Accessible.name: (preset.name || "") + ", " + (meta !== "" ? meta : preset.summary || "")

    Item {
        objectName: "posterArea"
        Layout.fillWidth: true
        Layout.preferredHeight: width / 0.8
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.bgSurface
            clip: true
            Item {
                id: frame
                anchors.centerIn: parent
                height: parent.height - 28
                width: height * 0.5625
                Loader {
                    anchors.fill: parent
                    sourceComponent: root.hasSample ? poster : mockUp
                }
            }
        }
        Rectangle {
            objectName: "cardBorder"
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: root.selected ? 2 : 1
            border.color: root.selected ? Theme.accent : root.isDefault ? Theme.accentLine
                        : root.hovering ? Theme.lineStrong : Theme.lineSubtle
        }
    }
    Component {
        id: poster
        Item {
            StylePoster {
                id: still
                objectName: "stylePoster"
                anchors.fill: parent
                episodesRoot: root.episodesRoot
                styleJson: root.preset.styleJson || ""
            }
            Spinner {
                anchors.centerIn: parent
                visible: !still.hasImage
            }
        }
    }
    Component {
        id: mockUp
        Item {
            objectName: "mockUp"
            clip: true
            SampleFrame { anchors.fill: parent; radius: 12 }
            HookSample {
                x: 8
                y: 14
                width: parent.width - 16
                hook: root.style.hook || ({})
                text: "Life didn't humble you, you just didn't do enough"
                scale: 1.0
            }
            CaptionSample {
                x: 6
                width: parent.width - 12
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 40
                template: root.style.captions ? root.style.captions.template : "bold"
                highlight: root.style.captions ? root.style.captions.highlight_color : ""
                scale: 1.2
            }
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            // The name's natural width from metrics: an elided text's own
            // implicit width can shrink with it and never grow back.
            TextMetrics { id: nameMetrics; font: nameText.font; text: root.preset.name || "" }
            Text {
                id: nameText
                objectName: "presetName"
                Layout.fillWidth: true
                Layout.preferredWidth: Math.ceil(nameMetrics.advanceWidth) + 1
                Layout.maximumWidth: Math.ceil(nameMetrics.advanceWidth) + 1
                text: root.preset.name || ""
                textFormat: Text.PlainText
                font: Theme.inter(13, Font.DemiBold)
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            StatusChip {
                objectName: "badge"
                visible: root.badge !== ""
                text: root.badge
                tone: Tone.Neutral
                plain: true
            }
            Item { Layout.fillWidth: true }
        }
        Text {
            objectName: "presetMeta"
            Layout.fillWidth: true
            text: root.meta !== "" ? root.meta : (root.preset.summary || "")
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.clicked() }
}
