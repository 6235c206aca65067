import QtQuick
import Vantrel

// A field with a magnifier and, while it holds text, a button that clears it.
FocusRing {
    id: root
    property string text: ""
    property string placeholder: ""

    focused: input.activeFocus
    implicitWidth: 240

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            size: 12
            width: 12
            height: 12
            color: Theme.textMuted
        }
        TextInput {
            id: input
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 12 - 8 - (clear.visible ? clear.width + 8 : 0)
            text: root.text
            onTextEdited: root.text = text
            font: root.small ? Theme.fontSmall : Theme.fontBody
            color: Theme.textPrimary
            selectionColor: Theme.accentLine
            clip: true
            Text {
                textFormat: Text.PlainText
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.text === ""
                text: root.placeholder
                font: input.font
                color: Theme.textMuted
                elide: Text.ElideRight
            }
        }
        Item {
            id: clear
            objectName: "clearButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.text !== ""
            width: 12
            height: 12
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Clear search")
            KitIcon {
                anchors.fill: parent
                symbol: "xmark.circle.fill"
                size: 12
                color: Theme.textMuted
            }
            TapHandler { onTapped: root.text = "" }
        }
    }
}
