import QtQuick
import QtQuick.Controls
import Vantrel

// A tooltip that shows its text as it is: names from files are never read as markup.
ToolTip {
    id: root
    property bool shown: false

    visible: shown && text !== ""
    delay: 600
    padding: 6
    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: Theme.fontSmall
        color: Theme.textPrimary
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        color: Theme.bgRaised
        radius: 6
        border.width: 1
        border.color: Theme.lineStrong
    }
}
