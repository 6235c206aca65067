import QtQuick
import QtQuick.Controls
import Vantrel

// The swatch row's last dot: any colour through the colour picker. It shows
// the colour with a plus while the colour is none of the row's presets.
Item {
    id: root
    property string hex: "#FFFFFF"
    property bool custom: false
    property bool open: false
    signal edited(string hex)

    width: 28
    height: 28
    Accessible.role: Accessible.Button
    Accessible.name: "Pick any colour"

    readonly property color face: custom ? Kit.colorFromHex(hex) : Theme.bgControl

    Rectangle {
        objectName: "ring"
        anchors.centerIn: parent
        width: 30
        height: 30
        radius: 15
        color: "transparent"
        border.width: root.custom || root.open ? 2 : 1
        border.color: root.custom || root.open ? Theme.accent : Theme.lineHover
    }
    Rectangle {
        objectName: "face"
        anchors.fill: parent
        radius: 14
        color: root.face
        border.width: 2
        border.color: Theme.bgPanel
    }
    KitIcon {
        anchors.centerIn: parent
        size: 12
        symbol: "plus"
        color: root.custom ? StyleRules.contrastColor(root.face) : Theme.textSecondary
    }
    TapHandler { onTapped: root.open = !root.open }
    HoverHandler { id: hover }
    PlainToolTip { text: "Pick any colour"; shown: hover.hovered && !root.open }

    Popup {
        y: -height - 8
        x: (root.width - 244) / 2
        padding: 0
        visible: root.open
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onAboutToHide: if (loader.item) loader.item.remember()
        onClosed: root.open = false
        background: Item {}
        contentItem: Loader {
            id: loader
            active: root.open
            sourceComponent: VLColorPicker {
                hex: root.hex
                onEdited: hex => root.edited(hex)
            }
        }
    }
}
