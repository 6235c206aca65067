import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A drop-down choice among titled values. `options` is a list of
// { value, title }; the chosen value is `selection`. Without a fixed
// `selectWidth` the select stretches to the width it is given. Space, Return
// or the arrow keys open the menu; in it the arrows move, Return picks and
// Escape closes.
Item {
    id: root
    property var options: []
    property var selection
    property string symbol: ""
    property bool small: false
    property real selectWidth: 0
    readonly property bool open: menu.visible
    signal selected(var value)

    readonly property string currentTitle: {
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === selection) return options[i].title
        return ""
    }

    function choose(value) {
        menu.close()
        selected(value) // the owner writes it back into `selection`
    }
    // The option the keyboard points at while the menu is open.
    property int highlighted: -1
    function openMenu() {
        highlighted = -1
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === selection) highlighted = i
        if (highlighted < 0 && options.length > 0) highlighted = 0
        menu.open()
    }

    implicitWidth: selectWidth > 0 ? selectWidth : face.implicitWidth
    implicitHeight: face.implicitHeight
    Layout.fillWidth: selectWidth <= 0
    Layout.preferredWidth: selectWidth > 0 ? selectWidth : -1
    Accessible.role: Accessible.ComboBox
    Accessible.name: currentTitle
    Accessible.onPressAction: openMenu()
    activeFocusOnTab: true
    Keys.onSpacePressed: openMenu()
    Keys.onReturnPressed: openMenu()
    Keys.onEnterPressed: openMenu()
    Keys.onDownPressed: openMenu()
    Keys.onUpPressed: openMenu()

    SelectLabel {
        id: face
        anchors.fill: parent
        text: root.currentTitle
        symbol: root.symbol
        small: root.small
        TapHandler { onTapped: menu.visible ? menu.close() : root.openMenu() }
        FocusOutline {
            shown: root.activeFocus
            cornerRadius: face.radius
        }
    }

    Popup {
        id: menu
        y: root.height + 4
        padding: 4
        width: Math.max(root.width, list.implicitWidth + 8)
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Rectangle {
            color: Theme.bgRaised
            radius: 8
            border.width: 1
            border.color: Theme.lineStrong
        }
        contentItem: Column {
            id: list
            focus: true
            Keys.onDownPressed: root.highlighted = Math.min(root.options.length - 1, root.highlighted + 1)
            Keys.onUpPressed: root.highlighted = Math.max(0, root.highlighted - 1)
            Keys.onReturnPressed: if (root.highlighted >= 0) root.choose(root.options[root.highlighted].value)
            Keys.onEnterPressed: if (root.highlighted >= 0) root.choose(root.options[root.highlighted].value)
            Keys.onSpacePressed: if (root.highlighted >= 0) root.choose(root.options[root.highlighted].value)
            Repeater {
                model: root.options
                delegate: Rectangle {
                    id: item
                    required property int index
                    required property var modelData
                    readonly property bool chosen: modelData.value === root.selection
                    objectName: "option_" + modelData.title
                    width: Math.max(list.width, implicitWidth)
                    implicitWidth: 10 + 16 + 8 + optionTitle.implicitWidth + 16
                    height: 28
                    radius: 6
                    color: hover.hovered || root.highlighted === index ? Theme.bgHover : "transparent"
                    KitIcon {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        visible: item.chosen
                        symbol: "checkmark"
                        size: 12
                        width: 12
                        height: 12
                        color: Theme.textPrimary
                    }
                    Text {
                        textFormat: Text.PlainText
                        id: optionTitle
                        x: 10 + 16 + 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.modelData.title
                        font: Theme.fontBody
                        color: Theme.textPrimary
                    }
                    HoverHandler { id: hover }
                    TapHandler { onTapped: root.choose(item.modelData.value) }
                }
            }
        }
    }
}
