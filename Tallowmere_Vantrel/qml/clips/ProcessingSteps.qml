import QtQuick
import QtQuick.Layouts
import Vantrel

// The four steps of an episode in progress: copied, transcribed, clips found,
// previews drawn, each with its mark, texts, and a bar and figure for the
// two long ones.
Rectangle {
    id: root
    objectName: "processingSteps"
    property ClipsTabModel tab: null

    Layout.fillWidth: true
    implicitHeight: rows.implicitHeight + 8
    radius: 12
    color: Theme.bgSurface
    border.width: 1
    border.color: Theme.lineSubtle

    ColumnLayout {
        id: rows
        x: 16
        y: 4
        width: root.width - 32
        spacing: 0
        // Four rows that stay; their texts follow the episode.
        Repeater {
            model: root.tab ? 4 : 0
            delegate: ColumnLayout {
                id: step
                required property int index
                readonly property var modelData: root.tab.processingRows[index] || ({})
                Layout.fillWidth: true
                spacing: 0
                Divider1 {
                    visible: step.index > 0
                    Layout.fillWidth: true
                    color: Theme.lineSubtle
                }
                RowLayout {
                    objectName: "processingRow"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 12
                    Accessible.role: Accessible.StaticText
                    Accessible.name: step.modelData.title + ", " + step.modelData.detail
                    // Centred on the texts by margin, not by the row's height: a row
                    // first laid out before its width came was taller while its
                    // texts wrapped, and the centred mark kept that height's place,
                    // over the next row's mark.
                    StepMark {
                        objectName: "stepMark"
                        Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                        Layout.topMargin: Math.max(0, Math.round((stepText.implicitHeight - height) / 2))
                        stepState: step.modelData.state
                        number: step.modelData.number
                    }
                    ColumnLayout {
                        id: stepText
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                        spacing: 0
                        Text {
                            objectName: "stepTitle"
                            Layout.fillWidth: true
                            text: step.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.fontBodyMedium
                            color: step.modelData.state === "todo" ? Theme.textMuted : Theme.textPrimary
                        }
                        Text {
                            objectName: "stepDetail"
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: step.modelData.detail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.fontSmall
                            color: Theme.textMuted
                        }
                        VLProgressBar {
                            visible: step.modelData.hasProgress
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            value: step.modelData.progress
                        }
                    }
                    Text {
                        objectName: "stepFigure"
                        Layout.alignment: Qt.AlignRight | Qt.AlignTop
                        Layout.topMargin: Math.max(0, Math.round((stepText.implicitHeight - implicitHeight) / 2))
                        visible: text !== ""
                        text: step.modelData.figure
                        textFormat: Text.PlainText
                        font: Theme.mono(12)
                        color: Theme.textMuted
                    }
                }
            }
        }
    }
}
