import QtQuick
import QtQuick.Layouts
import Vantrel

// A screen that has its window bar and an empty state, and nothing else yet.
Item {
    id: root

    property string title: ""
    property string heading: ""
    property string message: ""

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        WindowBar {
            path: root.title
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Column {
                anchors.centerIn: parent
                width: Math.min(420, parent.width - 64)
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
    }
}
