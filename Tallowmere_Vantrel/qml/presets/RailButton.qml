import QtQuick
import Vantrel

// One tool of the editor's rail: its icon, its name and its number.
Rectangle {
    id: root
    property string tool: ""
    property string title: ""
    property string symbol: ""
    property int number: 1
    property bool selected: false
    signal pick()

    width: 60
    height: 52
    radius: 8
    color: selected ? Theme.bgHover : hover.hovered ? Theme.bgControl : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: selected

    Column {
        anchors.centerIn: parent
        spacing: 4
        KitIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 16
            symbol: root.symbol
            color: root.selected ? Theme.accentText : Theme.textSecondary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.title
            textFormat: Text.PlainText
            font: Theme.inter(10, Font.Medium)
            color: root.selected ? Theme.textPrimary : Theme.textSecondary
        }
    }
    Text {
        x: parent.width - width - 5
        y: 4
        text: String(root.number)
        textFormat: Text.PlainText
        font: Theme.inter(9, Font.Medium)
        color: Theme.textMuted
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.pick() }
}
