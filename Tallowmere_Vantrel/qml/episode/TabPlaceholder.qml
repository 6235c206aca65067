import QtQuick
import QtQuick.Layouts
import Vantrel

// A centred heading and message where a tab's content will be.
Item {
    id: root
    property string heading: ""
    property string message: ""

    Column {
        anchors.centerIn: parent
        width: Math.min(440, parent.width - 64)
        spacing: 6
        Text {
            objectName: "heading"
            width: parent.width
            text: root.heading
            textFormat: Text.PlainText
            font: Theme.fontHeading
            color: Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "message"
            width: parent.width
            text: root.message
            textFormat: Text.PlainText
            font: Theme.fontBody
            color: Theme.textMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
