import QtQuick
import QtTest
import QtQuick.Controls
import Vantrel

// The more menu opens below its button, draws dividers and danger rows, and
// closes before running the picked action.
Item {
    id: root
    width: 500
    height: 400
    property var picked: []
    property bool openWhenPicked: true

    MoreMenu {
        id: menu
        x: 20
        y: 20
        label: "Episode actions"
        items: [
            { title: "Top", divider: true, action: function() { root.picked.push("top"); root.openWhenPicked = menu.open } },
            { title: "Rename", icon: "pencil", action: function() { root.picked.push("rename") } },
            { title: "Delete", destructive: true, divider: true, action: function() { root.picked.push("delete") } }
        ]
    }
    MoreMenu { id: empty; x: 300; y: 20 }

    TestCase {
        name: "KitMoreMenu"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found) return found
            }
            return null
        }

        function init() {
            Theme.animations = false
            root.picked = []
            menu.open = false
            empty.open = false
        }

        function test_buttonTogglesAndStaysHighlightedWhileOpen() {
            compare(menu.Accessible.name, "Episode actions")
            mouseClick(menu)
            tryCompare(menu, "open", true)
            mouseMove(root, 450, 350) // the pointer leaves
            compare(menu.highlighted, true)
            const button = findNamed(menu, "button")
            compare(button.color, Theme.bgControl)
            mouseClick(menu)
            tryCompare(menu, "open", false)
        }

        function test_rowsDividersAndDangerColours() {
            mouseClick(menu)
            tryCompare(menu, "open", true)
            const top = findNamed(Overlay.overlay, "row_0")
            const rename = findNamed(Overlay.overlay, "row_1")
            const del = findNamed(Overlay.overlay, "row_2")
            verify(top && rename && del)
            compare(top.height, 30)
            // A divider above the first row still takes its margins.
            const firstEntry = top.parent
            compare(firstEntry.children[0].visible, true)
            compare(firstEntry.children[0].height, 9)
            compare(rename.parent.children[0].visible, false)
            compare(del.destructive, true)
            compare(del.children[1].color, Theme.danger) // title in danger colour, no icon
            compare(del.children[0].visible, false)
            verify(top.width >= 192)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "open", false)
        }

        function test_pickingClosesFirstThenRunsTheAction() {
            mouseClick(menu)
            tryCompare(menu, "open", true)
            mouseClick(findNamed(Overlay.overlay, "row_0"))
            compare(root.picked, ["top"])
            compare(root.openWhenPicked, false)
            tryCompare(menu, "open", false)
            mouseClick(menu)
            tryCompare(menu, "open", true)
            mouseClick(findNamed(Overlay.overlay, "row_2"))
            compare(root.picked, ["top", "delete"])
            tryCompare(menu, "open", false)
        }

        function test_anEmptyMenuOpensAnEmptyList() {
            mouseClick(empty)
            tryCompare(empty, "open", true)
            const list = findNamed(Overlay.overlay, "menuList")
            verify(list !== null)
            compare(list.children.length, 1) // only the repeater: no rows
            verify(list.width + 8 >= 200)
            keyClick(Qt.Key_Escape)
            tryCompare(empty, "open", false)
        }
    }
}
