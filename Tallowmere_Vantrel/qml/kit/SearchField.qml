import QtQuick
import Vantrel

// A field with a magnifier and, while it holds text, a button that clears it
// (Escape clears too). `text` is the owner's: what the user types comes out
// through `edited` and the owner writes it back.
FocusRing {
    id: root
    property string text: ""
    property string placeholder: ""
    signal edited(string text)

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
            objectName: "input"
            text: root.text
            onTextEdited: root.edited(text)
            activeFocusOnTab: true
            Keys.onEscapePressed: (event) => {
                event.accepted = text !== ""
                if (event.accepted) root.edited("")
            }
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
            Accessible.onPressAction: root.edited("")
            activeFocusOnTab: true
            Keys.onSpacePressed: root.edited("")
            Keys.onReturnPressed: root.edited("")
            Keys.onEnterPressed: root.edited("")
            FocusOutline {
                shown: clear.activeFocus
                cornerRadius: 6
            }
            KitIcon {
                anchors.fill: parent
                symbol: "xmark.circle.fill"
                size: 12
                color: Theme.textMuted
            }
            TapHandler { onTapped: root.edited("") }
        }
    }
}
