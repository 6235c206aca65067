import QtQuick
import QtQuick.Controls
import Vantrel

// The agent's posting plan as day columns, one card per post of a known clip.
Flickable {
    id: root
    objectName: "planWeek"
    property var columns: []
    // The episode's controller, whose poster cache draws each card's clip.
    property QtObject controller: null

    implicitHeight: days.implicitHeight
    contentWidth: days.implicitWidth
    contentHeight: days.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.HorizontalFlick

    Row {
        id: days
        spacing: 12
        Repeater {
            model: root.columns
            Column {
                required property var modelData
                required property int index
                objectName: "planDay_" + index
                width: 150
                spacing: 8
                Column {
                    Text {
                        text: modelData.weekday
                        textFormat: Text.PlainText
                        font: Theme.fontSmallMedium
                        color: Theme.textMuted
                    }
                    Text {
                        text: modelData.dayNumber
                        textFormat: Text.PlainText
                        font: Theme.fontHeading
                        color: Theme.textPrimary
                    }
                }
                Repeater {
                    model: modelData.cards
                    Rectangle {
                        required property var modelData
                        objectName: "planCard_" + modelData.clipId
                        width: 150
                        height: card.implicitHeight + 16
                        radius: 12
                        color: Theme.bgSurface
                        border.width: 1
                        border.color: Theme.lineSubtle
                        Column {
                            id: card
                            x: 8
                            y: 8
                            width: parent.width - 16
                            spacing: 6
                            Rectangle {
                                width: parent.width
                                height: width / 0.5625
                                radius: 8
                                color: Theme.bgRaised
                                clip: true
                                PosterImage {
                                    anchors.fill: parent
                                    controller: root.controller
                                    clipId: modelData.clipId
                                }
                            }
                            Text {
                                width: parent.width
                                text: modelData.title
                                textFormat: Text.PlainText
                                font: Theme.fontSmallMedium
                                color: Theme.textPrimary
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: "planLine"
                                width: parent.width
                                text: modelData.line
                                textFormat: Text.PlainText
                                font: Theme.fontCaption
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                visible: modelData.note !== ""
                                text: modelData.note
                                textFormat: Text.PlainText
                                font: Theme.fontCaption
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: "planProblem"
                                width: parent.width
                                visible: modelData.problem !== ""
                                text: modelData.problem
                                textFormat: Text.PlainText
                                font: Theme.fontCaption
                                color: Theme.danger
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
}
