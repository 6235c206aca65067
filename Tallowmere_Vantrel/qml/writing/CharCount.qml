import QtQuick
import Vantrel

// Used and allowed characters, amber above 90 % of the limit, red over it.
Text {
    id: root
    property int count: 0
    property int limit: 0
    readonly property string tone: CopyCounts.tone(count, limit)

    text: CopyCounts.label(count, limit)
    textFormat: Text.PlainText
    font: Theme.fontMonoSmall
    color: tone === "over" ? Theme.danger : tone === "warning" ? Theme.warn : Theme.textMuted
    Accessible.name: CopyCounts.accessibleText(count, limit)
}
