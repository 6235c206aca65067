import QtQuick
import QtQuick.Layouts
import Vantrel

// The row above the schedule's week: the colour key, what the next send covers
// (or the running send's progress), the account listing's error and the send
// button. It takes its values in; a press goes out through `scheduleClicked`.
// The button is never disabled: the owner ignores a press while a send runs.
RowLayout {
    id: root
    property int pendingCount: 0
    property int accountCount: 0
    property string zone: ""
    property bool sending: false
    property string sendProgress: ""
    property string accountError: ""
    // What went wrong with a post: its failure, or an upload whose outcome is unknown.
    property string sendError: ""
    // The number on the button: the pending clips, or during a send its clips.
    property int buttonCount: pendingCount
    signal scheduleClicked()

    spacing: 16

    component Legend: Row {
        property color fill
        property color stroke
        property string label
        spacing: 6
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 3
            color: parent.fill
            border.width: 1
            border.color: parent.stroke
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.label
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.textMuted
        }
    }

    Legend { fill: "#1B1B21"; stroke: "#34343D"; label: "Draft" }
    Legend { fill: "#121D31"; stroke: "#24406B"; label: "Scheduled" }
    Text {
        objectName: "sendStatus"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        text: root.sending ? root.sendProgress
                           : SendBarTexts.statusLine(root.pendingCount, root.accountCount, root.zone)
        textFormat: Text.PlainText
        font: Theme.fontSmall
        color: root.sending ? Theme.accentText : Theme.textMuted
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    Item { Layout.minimumWidth: 8; implicitWidth: 8 }
    Text {
        objectName: "sendError"
        visible: root.sendError !== ""
        Layout.maximumWidth: 320
        text: root.sendError
        textFormat: Text.PlainText
        font: Theme.fontSmall
        color: Theme.danger
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        objectName: "accountError"
        visible: root.accountError !== ""
        Layout.maximumWidth: 280
        text: root.accountError
        textFormat: Text.PlainText
        font: Theme.fontSmall
        color: Theme.danger
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    VLButton {
        id: button
        objectName: "sendButton"
        kind: "primary"
        size: "lg"
        text: SendBarTexts.buttonText(root.buttonCount)
        onClicked: root.scheduleClicked()
        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            Row {
                id: label
                anchors.centerIn: parent
                spacing: 6
                Spinner {
                    objectName: "sendSpinner"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.sending
                    size: 12
                    line: 2
                    color: "#1C0902"
                    track: Qt.rgba(0x1C / 255, 0x09 / 255, 0x02 / 255, 0.25)
                }
                KitIcon {
                    objectName: "sendSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.sending
                    symbol: "calendar.badge.clock"
                    size: button.metrics.iconSize
                    width: button.metrics.iconSize
                    height: button.metrics.iconSize
                    color: button.foreground
                }
                Text {
                    objectName: "sendButtonText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.text
                    textFormat: Text.PlainText
                    font: Theme.inter(button.metrics.fontSize, Font.Medium)
                    color: button.foreground
                }
            }
        }
    }
}
