import QtQuick
import Vantrel

// A checkbox with its label; the whole row toggles it, and so do Space and
// Return. `checked` is the owner's value; the user's change comes out
// through `toggled` and the owner writes it back.
Item {
    id: root
    property bool checked: false
    property string text: ""
    signal toggled(bool checked)

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(16, row.implicitHeight)
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.description: checked ? qsTr("On") : qsTr("Off")
    Accessible.onPressAction: root.toggled(!root.checked)
    activeFocusOnTab: true
    Keys.onSpacePressed: root.toggled(!root.checked)
    Keys.onReturnPressed: root.toggled(!root.checked)
    Keys.onEnterPressed: root.toggled(!root.checked)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Rectangle {
            objectName: "box"
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 4
            color: root.checked ? Theme.accent : Theme.bgControl
            border.width: 1
            border.color: root.checked ? Theme.accent : Theme.lineHover
            FocusOutline {
                shown: root.activeFocus
                cornerRadius: 4
            }
            KitIcon {
                anchors.centerIn: parent
                visible: root.checked
                symbol: "checkmark"
                size: 10
                width: 10
                height: 10
                color: Theme.textOnAccent
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Theme.fontBody
            color: Theme.textPrimary
        }
    }
    TapHandler { onTapped: root.toggled(!root.checked) }
}
