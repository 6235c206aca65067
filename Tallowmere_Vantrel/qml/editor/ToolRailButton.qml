import QtQuick
import QtQuick.Controls
import Vantrel

// One tool of the rail: its icon over its label, picked or not. Knows
// nothing of the editor; a click is the owner's.
AbstractButton {
    id: root
    property string symbol: ""
    property string label: ""
    property bool selected: false
    property int index: 1
    property string help: ""
    property real buttonHeight: 52

    implicitWidth: 60
    implicitHeight: buttonHeight
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selected: selected
    ToolTip.visible: hovered && help !== ""
    ToolTip.delay: 600
    ToolTip.text: help

    background: Rectangle {
        radius: 10
        color: root.selected || root.hovered ? Theme.bgControl : "transparent"
    }
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 3
            KitIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: root.symbol
                size: 16
                width: 20
                height: 20
                color: root.selected ? Theme.accentText : root.hovered ? Theme.textPrimary : Theme.textMuted
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, 56)
                text: root.label
                font: Theme.inter(11, Font.Medium)
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 9
                elide: Text.ElideNone
                color: root.selected || root.hovered ? Theme.textPrimary : Theme.textMuted
            }
        }
    }
}
