import QtQuick
import Vantrel

// A pill naming the agent a request goes to.
Rectangle {
    id: root
    property string name: ""

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 24
    width: implicitWidth
    height: 24
    radius: 12
    color: Theme.bgRaised
    Accessible.role: Accessible.StaticText
    Accessible.name: "Goes to " + name

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 4
            color: Theme.bgHover
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                // The first character as written, a surrogate pair kept whole.
                text: Array.from(root.name)[0] || ""
                font: Theme.inter(9, Font.Bold)
                color: Theme.textPrimary
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.name
            font: Theme.fontCaption
            color: Theme.textSecondary
        }
    }
}
