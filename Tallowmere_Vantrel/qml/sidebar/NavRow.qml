import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One navigation row of the sidebar; a click selects its item.
AbstractButton {
    id: root

    property SidebarModel sidebar: null
    property string item: "library"
    property string symbol: ""
    property string title: ""
    property string meta: ""

    readonly property bool isSelected: sidebar !== null && sidebar.highlightedNav === item
    readonly property bool lit: isSelected || hovered

    Layout.fillWidth: true
    implicitHeight: 32
    height: 32
    hoverEnabled: true
    focusPolicy: Qt.NoFocus // the sidebar is one Tab stop; its arrows point at the rows
    padding: 0
    leftPadding: 10
    rightPadding: 10
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: isSelected

    onClicked: if (sidebar) sidebar.choose(item)

    contentItem: RowLayout {
        spacing: 10
        Item {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            KitIcon {
                objectName: "icon"
                anchors.centerIn: parent
                symbol: root.symbol
                size: 14
                width: 14
                height: 14
                color: root.isSelected ? Theme.accentText : Theme.textMuted
            }
        }
        Text {
            objectName: "title"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: root.title
            font: Theme.fontBodyMedium
            color: root.lit ? Theme.textPrimary : Theme.textSecondary
            elide: Text.ElideRight
        }
        Text {
            objectName: "meta"
            visible: root.meta !== ""
            text: root.meta
            font: Theme.fontCaption
            color: Theme.textMuted
        }
    }

    background: Rectangle {
        objectName: "background"
        radius: 8
        color: root.lit ? Theme.bgControl : "transparent"
    }
}
