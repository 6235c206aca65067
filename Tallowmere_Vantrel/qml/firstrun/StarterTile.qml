import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A starter preset: its look on a 9:16 sample picture (drawn by the same
// overlay drawing the renders use), its name and summary.
AbstractButton {
    id: root
    objectName: "starterTile"

    property string presetID: ""
    property string name: ""
    property string summary: ""
    property bool selected: false
    signal picked()

    padding: 0
    focusPolicy: Qt.TabFocus
    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.RadioButton
    Accessible.name: name + ", " + summary
    Accessible.checked: selected
    onClicked: picked()

    background: Item {}
    contentItem: ColumnLayout {
        id: column
        spacing: 10

        Item {
            id: preview
            Layout.fillWidth: true
            Layout.preferredHeight: width * 16 / 9
            Image {
                objectName: "sample"
                anchors.fill: parent
                // The corner radius goes along as a share of the width: the picture comes rounded.
                source: root.presetID !== "" && preview.width > 0
                        ? "image://looksample/" + root.presetID + "/" + (16 / preview.width).toFixed(4) : ""
                sourceSize.width: Math.round(preview.width * 2)
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            Rectangle {
                objectName: "outline"
                anchors.fill: parent
                radius: 16
                color: "transparent"
                border.width: root.selected ? 2 : 1
                border.color: root.selected ? Theme.accent : Theme.lineSubtle
            }
            FocusOutline {
                shown: root.visualFocus
                cornerRadius: 16
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            RadioMark { on: root.selected }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "starterName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.name
                    font: Theme.inter(13, Font.DemiBold)
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "starterSummary"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.summary
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    // A third of the column is narrow: the summary wraps rather than being cut.
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
}
