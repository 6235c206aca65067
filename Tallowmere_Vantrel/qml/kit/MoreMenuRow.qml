import QtQuick
import Vantrel

// One row of a more menu: optional symbol, title, danger colours when the
// action removes something.
Rectangle {
    id: root
    property var item: ({})
    readonly property bool hovering: hover.hovered
    // Pointed at from the keyboard.
    property bool pointed: false
    readonly property bool destructive: item.destructive === true
    readonly property string symbol: item.icon || ""
    signal picked()

    implicitWidth: 10 + (symbol !== "" ? 16 + 10 : 0) + title.implicitWidth + 10
    implicitHeight: 30
    height: 30
    radius: 6
    color: hovering || pointed ? Theme.bgHover : "transparent"
    Accessible.role: Accessible.MenuItem
    Accessible.name: item.title || ""

    KitIcon {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: root.symbol !== ""
        symbol: root.symbol
        size: 13
        width: 16
        height: 16
        color: root.destructive ? Theme.danger : Theme.textSecondary
    }
    Text {
        textFormat: Text.PlainText
        id: title
        x: icon.visible ? 10 + 16 + 10 : 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.item.title || ""
        font: Theme.fontBody
        color: root.destructive ? Theme.danger : Theme.textPrimary
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.picked() }
}
