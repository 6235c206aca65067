import QtQuick
import QtQuick.Controls
import Vantrel

// A hover help text; the text is shown as it stands, never as markup.
ToolTip {
    id: tip
    delay: 600
    padding: 6
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font: Theme.fontCaption
    }
    background: Rectangle {
        color: Theme.bgRaised
        border.width: 1
        border.color: Theme.lineStrong
        radius: 6
    }
}
