import QtQuick
import QtQuick.Controls
import Vantrel

// A selectable pill; `on` shows it chosen and stays the owner's to set.
// The click (or Space, Return) is the caller's.
AbstractButton {
    id: root
    property bool on: false
    property string symbol: ""

    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    padding: 0
    implicitWidth: label.implicitWidth + 24
    implicitHeight: 28
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.selected: on

    contentItem: Item {
        VLButtonLabel {
            id: label
            anchors.centerIn: parent
            symbol: root.symbol
            text: root.text
            iconSize: 12
            font: Theme.fontSmallMedium
            color: root.on ? Theme.accentText : root.hovered ? Theme.textPrimary : Theme.textSecondary
        }
    }
    background: Rectangle {
        radius: height / 2
        color: root.on ? Theme.accentSoft : Theme.bgControl
        border.width: 1
        border.color: root.on ? Theme.accentLine : Theme.lineStrong
        FocusOutline {
            shown: root.visualFocus
            cornerRadius: height / 2
        }
    }
}
