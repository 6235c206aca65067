import QtQuick
import Vantrel

// One entry of the writing tab's page list: icon, name and an optional count;
// lit when chosen or under the pointer. A click anywhere on it picks it.
Item {
    id: root
    property string title: ""
    property string icon: ""
    property string count: ""
    property bool selected: false
    signal pick()

    readonly property bool hovering: hover.hovered
    implicitWidth: 220
    implicitHeight: 34

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: selected
    Accessible.onPressAction: root.pick()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.selected || root.hovering ? Theme.bgControl : "transparent"
    }
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            KitIcon {
                objectName: "navIcon"
                anchors.centerIn: parent
                symbol: root.icon
                size: 13
                color: root.selected ? Theme.accentText : Theme.textMuted
            }
        }
        Text {
            objectName: "navTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fontBodyMedium
            color: root.selected || root.hovering ? Theme.textPrimary : Theme.textSecondary
        }
    }
    Text {
        objectName: "navCount"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: root.count !== ""
        text: root.count
        textFormat: Text.PlainText
        font: Theme.fontCaption
        color: Theme.textMuted
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.pick() }
}
