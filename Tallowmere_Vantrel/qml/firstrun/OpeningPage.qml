import QtQuick
import QtQuick.Layouts
import Vantrel

// The first page: a welcome and what stays on this computer.
ColumnLayout {
    id: root
    objectName: "openingPage"
    property FirstRunModel model

    spacing: 24

    PageHeader {
        title: "Welcome to Vantrel"
        subtitle: "Turn one long video into short clips with captions, hooks and posts. It takes a few minutes to set up."
    }

    Card {
        objectName: "privacyCard"
        padding: 16
        fill: Theme.bgSurface
        stroke: Theme.lineSubtle
        ColumnLayout {
            width: parent.width
            spacing: 10
            Text {
                textFormat: Text.PlainText
                text: "What stays on this computer"
                font: Theme.fontSubheading
                color: Theme.textPrimary
            }
            Repeater {
                model: [
                    "Your video, audio, transcripts and every clip you render.",
                    "Only the transcript text goes to your own Claude or ChatGPT plan.",
                    "Only the clips you schedule go to your publishing account."
                ]
                delegate: RowLayout {
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: 10
                    KitIcon {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 3
                        symbol: "checkmark"
                        size: 11
                        width: 11
                        height: 11
                        color: Theme.ok
                    }
                    Text {
                        objectName: "privacyRow"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: modelData
                        font: Theme.fontBody
                        color: Theme.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        Item { Layout.fillWidth: true }
        ContinueButton {
            onClicked: root.model.next()
        }
    }
}
