import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One publishing service to choose: mark, badge, name and price line.
AbstractButton {
    id: root
    objectName: "serviceRow"

    // {service, letter, name, price, chip}
    property var service: ({})
    property bool selected: false
    signal picked()

    padding: 0
    implicitHeight: row.implicitHeight + 24
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: service.name || ""
    Accessible.checked: selected
    onClicked: picked()

    background: Item {
        FocusOutline {
            shown: root.visualFocus
            cornerRadius: 8
        }
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 12
            RadioMark { on: root.selected }
            BadgeIcon {
                letter: root.service.letter || ""
                size: 36
                ember: false
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "serviceName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.service.name || ""
                    font: Theme.fontBodyMedium
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "servicePrice"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.service.price || ""
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    wrapMode: Text.Wrap
                }
            }
            StatusChip {
                visible: (root.service.chip || "") !== ""
                text: root.service.chip || ""
                tone: Tone.Neutral
                plain: true
            }
        }
    }
}
