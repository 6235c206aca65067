import QtQuick
import Vantrel

// A pill with a dot (or a spinner while working) and a word, coloured by its
// Tone.
Rectangle {
    id: root
    property string text: ""
    property int tone: Tone.Neutral
    property bool plain: false

    readonly property var colours: {
        switch (tone) {
        case Tone.Ready: return [Theme.ok, Theme.okSoft]
        case Tone.Scheduled: return [Theme.info, Theme.infoSoft]
        case Tone.Working:
        case Tone.Waiting: return [Theme.accentText, Theme.accentSoft]
        case Tone.Limit: return [Theme.warn, Theme.warnSoft]
        case Tone.Error: return [Theme.danger, Theme.dangerSoft]
        default: return [Theme.textSecondary, Theme.bgRaised]
        }
    }
    readonly property color foreground: colours[0]

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 22
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: colours[1]
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.plain && root.tone === Tone.Working
            size: 8
            line: 1.5
            color: Theme.accentText
            track: "transparent"
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.plain && root.tone !== Tone.Working
            width: 6
            height: 6
            radius: 3
            color: root.foreground
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Theme.fontCaption
            color: root.foreground
        }
    }
}
