import QtQuick
import QtQuick.Layouts
import Vantrel

// One outside service: its badge, name (with an optional label), one line
// about it and its status; under them, lined up with the name, its actions.
Item {
    id: root
    objectName: "providerBlock"

    property string letter: ""
    property string name: ""
    property string badge: ""
    property string meta: ""
    property string statusText: ""
    property int statusTone: Tone.Neutral
    property bool showActions: true
    default property alias actions: actionArea.data

    width: parent ? parent.width : implicitWidth
    implicitWidth: 480
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            BadgeIcon {
                letter: root.letter
                size: 36
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                RowLayout {
                    spacing: 8
                    Text {
                        objectName: "providerName"
                        textFormat: Text.PlainText
                        text: root.name
                        font.family: Theme.interFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.textPrimary
                    }
                    StatusChip {
                        objectName: "providerBadge"
                        visible: root.badge !== ""
                        text: root.badge
                        tone: Tone.Neutral
                        plain: true
                    }
                }
                Text {
                    objectName: "providerMeta"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.meta
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    wrapMode: Text.Wrap
                }
            }
            StatusChip {
                objectName: "providerStatus"
                text: root.statusText
                tone: root.statusTone
            }
        }
        ColumnLayout {
            id: actionArea
            objectName: "providerActions"
            Layout.fillWidth: true
            Layout.leftMargin: 48
            visible: root.showActions
            spacing: 10
        }
    }
}
