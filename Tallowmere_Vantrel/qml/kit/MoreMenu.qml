import QtQuick
import QtQuick.Controls
import Vantrel

// A small ellipsis button that opens a list of actions below it. Each item
// is { title, icon, destructive, divider, action }.
Item {
    id: root
    property var items: []
    property string label: qsTr("More")
    property bool open: false
    readonly property bool hovering: hover.hovered
    readonly property bool highlighted: hovering || open

    function pick(item) {
        open = false
        if (item && typeof item.action === "function") item.action()
    }

    implicitWidth: 28
    implicitHeight: 28
    width: 28
    height: 28
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: label

    Rectangle {
        objectName: "button"
        anchors.fill: parent
        radius: 6
        color: root.highlighted ? Theme.bgControl : Qt.rgba(1, 1, 1, 0.001)
        KitIcon {
            anchors.centerIn: parent
            symbol: "ellipsis"
            size: 14
            width: 14
            height: 14
            color: root.highlighted ? Theme.textPrimary : Theme.textSecondary
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.open = !root.open }

    Popup {
        id: popover
        objectName: "popover"
        y: root.height + 6
        padding: 4
        width: Math.max(200, list.widest + 8)
        focus: true
        visible: root.open
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: root.open = false
        background: Rectangle {
            color: Theme.bgRaised
            radius: 8
            border.width: 1
            border.color: Theme.lineStrong
        }
        contentItem: Column {
            id: list
            objectName: "menuList"
            // The widest row's natural width; rows then fill the list.
            property real widest: 0
            Repeater {
                model: root.items
                delegate: Column {
                    id: entry
                    required property int index
                    required property var modelData
                    width: list.width
                    Item {
                        visible: entry.modelData.divider === true
                        width: parent.width
                        height: 9
                        Rectangle {
                            objectName: "divider"
                            y: 4
                            width: parent.width
                            height: 1
                            color: Theme.lineStrong
                        }
                    }
                    MoreMenuRow {
                        objectName: "row_" + entry.index
                        width: parent.width
                        item: entry.modelData
                        onPicked: root.pick(entry.modelData)
                        onImplicitWidthChanged: list.widest = Math.max(list.widest, implicitWidth)
                        Component.onCompleted: list.widest = Math.max(list.widest, implicitWidth)
                    }
                }
            }
        }
    }
}
