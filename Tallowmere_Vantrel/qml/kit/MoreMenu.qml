import QtQuick
import QtQuick.Controls
import Vantrel

// A small ellipsis button that opens a list of actions below it. Each item
// is { title, icon, destructive, divider, action }. Space, Return or Down
// open it from the keyboard; the arrows move, Return picks, Escape closes.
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
    // The row the keyboard points at while open.
    property int pointedRow: -1
    function openFromKeyboard() {
        pointedRow = items.length > 0 ? 0 : -1
        open = true
    }

    implicitWidth: 28
    implicitHeight: 28
    width: 28
    height: 28
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: label
    Accessible.onPressAction: open = !open
    activeFocusOnTab: true
    Keys.onSpacePressed: openFromKeyboard()
    Keys.onReturnPressed: openFromKeyboard()
    Keys.onEnterPressed: openFromKeyboard()
    Keys.onDownPressed: openFromKeyboard()

    Rectangle {
        objectName: "button"
        anchors.fill: parent
        radius: 6
        color: root.hovering || root.open ? Theme.bgControl : Qt.rgba(1, 1, 1, 0.001)
        FocusOutline {
            shown: root.activeFocus
            cornerRadius: 6
        }
        KitIcon {
            anchors.centerIn: parent
            symbol: "ellipsis"
            size: 14
            width: 14
            height: 14
            color: root.hovering || root.open ? Theme.textPrimary : Theme.textSecondary
        }
    }
    HoverHandler { id: hover }
    TapHandler {
        onTapped: {
            root.pointedRow = -1
            root.open = !root.open
        }
    }

    Popup {
        id: popover
        objectName: "popover"
        y: root.height + 6
        padding: 4
        width: Math.max(200, list.widest + 8)
        focus: true
        visible: root.open
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: {
            root.open = false
            if (root.pointedRow >= 0) root.forceActiveFocus()
        }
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
            focus: true
            Keys.onDownPressed: root.pointedRow = Math.min(root.items.length - 1, root.pointedRow + 1)
            Keys.onUpPressed: root.pointedRow = Math.max(0, root.pointedRow - 1)
            Keys.onReturnPressed: if (root.pointedRow >= 0) root.pick(root.items[root.pointedRow])
            Keys.onEnterPressed: if (root.pointedRow >= 0) root.pick(root.items[root.pointedRow])
            Keys.onSpacePressed: if (root.pointedRow >= 0) root.pick(root.items[root.pointedRow])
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
                        pointed: root.pointedRow === entry.index
                        onPicked: root.pick(entry.modelData)
                        onImplicitWidthChanged: list.widest = Math.max(list.widest, implicitWidth)
                        Component.onCompleted: list.widest = Math.max(list.widest, implicitWidth)
                    }
                }
            }
        }
    }
}
