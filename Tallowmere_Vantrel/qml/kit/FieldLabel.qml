import QtQuick
import Vantrel

// The label above a field, with "optional" when the field may stay empty.
Item {
    id: root
    property string text: ""
    property bool optional: false

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 6

    Row {
        id: row
        spacing: 4
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Theme.fontSmallMedium
            color: Theme.textSecondary
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            visible: root.optional
            text: qsTr("optional")
            font: Theme.fontSmall
            color: Theme.textMuted
        }
    }
}
