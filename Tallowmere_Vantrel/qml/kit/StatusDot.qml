import QtQuick
import Vantrel

// A 6-pt dot in a status tone's colour.
Rectangle {
    id: root
    property int tone: Tone.Neutral
    property string label: ""


    implicitWidth: 6
    implicitHeight: 6
    width: 6
    height: 6
    radius: 3
    color: {
        switch (tone) {
        case Tone.Ready: return Theme.ok
        case Tone.Scheduled: return Theme.info
        case Tone.Working:
        case Tone.Waiting: return Theme.accent
        case Tone.Limit: return Theme.warn
        case Tone.Error: return Theme.danger
        default: return Theme.textMuted
        }
    }
    Accessible.role: Accessible.StaticText
    Accessible.name: label
}
