import QtQuick
import QtQuick.Controls
import Vantrel

// A round swatch of `hex` that opens the colour picker below it; the
// owner writes back the colours that `edited` hands it. Space or Return
// opens it from the keyboard.
Item {
    id: root
    property string hex: "#FFFFFF"
    property bool selected: false
    property real size: 28
    property bool open: false
    signal edited(string hex)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: hex
    Accessible.onPressAction: open = !open
    Keys.onSpacePressed: open = !open
    Keys.onReturnPressed: open = !open
    Keys.onEnterPressed: open = !open

    FocusOutline {
        shown: root.activeFocus
        cornerRadius: root.size / 2
    }

    Rectangle {
        objectName: "ring"
        anchors.centerIn: parent
        width: root.size + 2
        height: root.size + 2
        radius: width / 2
        color: "transparent"
        border.width: root.selected || root.open ? 2 : 1
        border.color: root.selected || root.open ? Theme.accent : Theme.lineHover
    }
    Rectangle {
        objectName: "swatch"
        anchors.fill: parent
        radius: width / 2
        color: Kit.colorFromHex(root.hex)
        border.width: 2
        border.color: Theme.bgPanel
    }
    // Only the circle takes clicks, not the corners of its square.
    TapHandler {
        onTapped: (point) => {
            const dx = point.position.x - root.width / 2, dy = point.position.y - root.height / 2
            if (Math.sqrt(dx * dx + dy * dy) <= root.size / 2) root.open = !root.open
        }
    }

    Popup {
        id: popover
        objectName: "popover"
        y: root.height + 8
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
            // A fresh picker every time the popover opens.
            active: root.open
            sourceComponent: VLColorPicker {
                hex: root.hex
                onEdited: hex => root.edited(hex)
            }
        }
    }
}
