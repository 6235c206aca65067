import QtQuick
import Vantrel

// A pill with a dot (or a spinner while working) and a word, coloured by tone:
// ready, scheduled, working, waiting, limit, error, neutral.
Rectangle {
    id: root
    property string text: ""
    property string tone: "neutral"
    property bool plain: false

    readonly property var tones: ({
        ready: [Theme.ok, Theme.okSoft],
        scheduled: [Theme.info, Theme.infoSoft],
        working: [Theme.accentText, Theme.accentSoft],
        waiting: [Theme.accentText, Theme.accentSoft],
        limit: [Theme.warn, Theme.warnSoft],
        error: [Theme.danger, Theme.dangerSoft],
        neutral: [Theme.textSecondary, Theme.bgRaised]
    })
    readonly property var colours: tones[tone] || tones.neutral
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
            visible: !root.plain && root.tone === "working"
            size: 8
            line: 1.5
            color: Theme.accentText
            track: "transparent"
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.plain && root.tone !== "working"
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
