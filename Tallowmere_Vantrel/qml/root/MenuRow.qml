import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A row of the window's menus: the command's name and, at the row's end, the
// keys that run it without the menu.
MenuItem {
    id: root
    objectName: "menuRow"
    readonly property string keysText: action && action.shortcut ? String(action.shortcut) : ""

    // The menu is as wide as its widest row, so no command's name is cut.
    function widenMenu() {
        if (menu) menu.width = Math.max(menu.width, implicitWidth + menu.leftPadding + menu.rightPadding)
    }
    onImplicitWidthChanged: widenMenu()
    onMenuChanged: widenMenu()
    Component.onCompleted: widenMenu()

    contentItem: RowLayout {
        spacing: 24
        Text {
            objectName: "menuRowTitle"
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            font: root.font
            color: root.enabled ? Theme.textPrimary : Theme.textMuted
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            objectName: "menuRowKeys"
            visible: text !== ""
            text: root.keysText
            textFormat: Text.PlainText
            font: root.font
            color: Theme.textMuted
            verticalAlignment: Text.AlignVCenter
        }
    }
}
