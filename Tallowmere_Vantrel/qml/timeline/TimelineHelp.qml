import QtQuick
import QtQuick.Controls
import Vantrel

// A hover help text for the item it sits in; the text is shown as it stands,
// never as markup.
Item {
    id: root
    property string text: ""
    property bool shown: true

    ToolTip {
        id: tip
        parent: root.parent
        delay: 600
        padding: 6
        visible: root.shown && root.text !== ""
        text: root.text
        contentItem: Text {
            objectName: "timelineHelpText"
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
}
