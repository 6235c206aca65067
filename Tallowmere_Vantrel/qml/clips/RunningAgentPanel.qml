import QtQuick
import QtQuick.Layouts
import Vantrel

// The agent at work: a spinner, what it is doing now, the details switch
// and Stop.
Rectangle {
    id: root
    objectName: "runningAgent"
    property ClipsTabModel tab: null

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 20
    radius: 12
    color: Theme.bgSurface
    border.width: 1
    border.color: Theme.lineStrong

    RowLayout {
        id: row
        x: 14
        y: 10
        width: root.width - 28
        spacing: 12
        Spinner {
            size: 14
            line: 2
            color: Theme.accent
            track: Theme.bgHover
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "workingTitle"
                Layout.fillWidth: true
                text: root.tab ? root.tab.workingTitle : ""
                textFormat: Text.PlainText
                font: Theme.inter(13, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                objectName: "workingLine"
                Layout.fillWidth: true
                text: root.tab ? root.tab.workingLine : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.fontSmall
                color: Theme.textSecondary
            }
        }
        VLButton {
            objectName: "detailsButton"
            text: root.tab && root.tab.showDetails ? "Hide details" : "Details"
            kind: "ghost"
            size: "sm"
            onClicked: root.tab.toggleDetails()
        }
        VLButton {
            objectName: "stopButton"
            text: "Stop"
            kind: "secondary"
            size: "sm"
            onClicked: root.tab.stop()
        }
    }
}
