import QtQuick
import QtQuick.Layouts
import Vantrel

// A line of hint text under a panel's controls.
Text {
    textFormat: Text.PlainText
    font: Theme.fontSmall
    color: Theme.textMuted
    wrapMode: Text.Wrap
    Layout.fillWidth: true
}
