import QtQuick
import Vantrel

// A 6-pt dot in a status tone's colour.
Rectangle {
    id: root
    property string tone: "neutral"
    property string label: ""

    readonly property var tones: ({
        ready: Theme.ok, scheduled: Theme.info, working: Theme.accent, waiting: Theme.accent,
        limit: Theme.warn, error: Theme.danger, neutral: Theme.textMuted
    })

    implicitWidth: 6
    implicitHeight: 6
    width: 6
    height: 6
    radius: 3
    color: tones[tone] || tones.neutral
    Accessible.role: Accessible.StaticText
    Accessible.name: label
}
