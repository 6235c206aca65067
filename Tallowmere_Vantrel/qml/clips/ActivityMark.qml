import QtQuick
import Vantrel

// The mark of one activity line's kind.
KitIcon {
    property string kind: "note"
    readonly property var looks: ({
        doing: ["arrow.right", "#FF8F6B"],
        done: ["checkmark", "#2DD4BF"],
        note: ["circle.fill", "#8A8A94"],
        problem: ["exclamationmark.triangle", "#F5B544"]
    })
    readonly property var look: looks[kind] || looks.note
    symbol: look[0]
    color: look[1]
    size: 11
    width: 14
    height: 14
}
