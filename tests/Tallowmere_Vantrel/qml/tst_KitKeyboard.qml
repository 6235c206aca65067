import QtQuick
import QtQuick.Controls
import QtTest
import Vantrel

// Every interactive kit control is reached with Tab, shows the theme's focus
// ring while it has the keyboard, and is operated with Space, Return or the
// arrow keys.
Item {
    id: owner
    width: 900
    height: 700

    property int presses: 0
    property int chipPresses: 0
    property bool knobOn: false
    property bool boxOn: false
    property real level: 0.5
    property string query: "old"
    property string mode: "grid"
    property string sort: "newest"
    property string tab: "clips"
    property var picked: []
    property int removals: 0
    property int parentOpened: 0

    Column {
        spacing: 12
        WindowBar {
            id: bar
            width: 600
            path: "Page"
            parentTitle: "Parent"
            parentAction: function() { owner.parentOpened += 1 }
        }
        Row {
            spacing: 12
            VLButton { id: button; text: "Go"; onClicked: owner.presses += 1 }
            ChipToggle { id: chip; text: "9:16"; onClicked: owner.chipPresses += 1 }
            SwitchKnob { id: knob; on: owner.knobOn; onToggle: owner.knobOn = !owner.knobOn }
            VLCheckbox { id: checkbox; text: "Captions"; checked: owner.boxOn; onToggled: (on) => owner.boxOn = on }
            TagChip { id: tag; text: "podcast"; remove: function() { owner.removals += 1 } }
        }
        Row {
            spacing: 12
            Segmented {
                id: segmented
                options: [{ value: "grid", label: "Grid" }, { value: "list", label: "List" }]
                selection: owner.mode
                onSelected: (value) => owner.mode = value
            }
            VLSelect {
                id: select
                selectWidth: 150
                options: [{ value: "newest", title: "Newest" }, { value: "oldest", title: "Oldest" }]
                selection: owner.sort
                onSelected: (value) => owner.sort = value
            }
            MoreMenu {
                id: more
                items: [{ title: "Open", action: function() { owner.picked.push("open") } },
                        { title: "Delete", destructive: true, action: function() { owner.picked.push("delete") } }]
            }
            ColorWell { id: well; hex: "#FFFFFF" }
        }
        VLTabBar {
            id: tabs
            width: 400
            tabs: [{ value: "clips", title: "Clips" }, { value: "style", title: "Style" }]
            selection: owner.tab
            onSelected: (value) => owner.tab = value
        }
        VLSlider { id: slider; width: 216; step: 0.25; value: owner.level; onMoved: (value) => owner.level = value }
        Row {
            spacing: 12
            SearchField { id: search; width: 200; text: owner.query; onEdited: (text) => owner.query = text }
            VLTextField { id: field; width: 200 }
        }
        PromptBar { id: prompt; width: 500 }
        VLButton { id: last; text: "Last" }
    }

    TestCase {
        name: "KitKeyboard"
        when: windowShown

        function init() {
            Theme.animations = false
            owner.presses = 0
            owner.chipPresses = 0
            owner.knobOn = false
            owner.boxOn = false
            owner.level = 0.5
            owner.query = "old"
            owner.mode = "grid"
            owner.sort = "newest"
            owner.tab = "clips"
            owner.picked = []
            owner.removals = 0
            owner.parentOpened = 0
        }

        function findNamed(item, name) {
            if (item.objectName === name) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found) return found
            }
            return null
        }
        function ringOf(control) { return findNamed(control, "focusRing") }
        function holds(control) {
            for (let item = owner.Window.activeFocusItem; item; item = item.parent)
                if (item === control) return true
            return false
        }

        function test_tabReachesEveryControlInOrder() {
            findNamed(bar, "parentLink").forceActiveFocus()
            const expected = [button, chip, knob, checkbox, findNamed(tag, "removeButton"), segmented, select, more,
                              well, tabs, slider, search, findNamed(search, "clearButton"), field,
                              findNamed(prompt, "field"), findNamed(prompt, "sendButton"), last]
            for (let i = 0; i < expected.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(holds(expected[i]), "Tab stop " + i + " is " + owner.Window.activeFocusItem)
            }
        }

        function test_focusRingShowsOnlyWithTheKeyboard() {
            const controls = [button, chip, knob, checkbox, segmented, select, more, well, slider]
            for (let i = 0; i < controls.length; ++i) {
                const ring = ringOf(controls[i])
                verify(ring !== null, "ring in " + controls[i])
                compare(ring.visible, false)
                controls[i].forceActiveFocus(Qt.TabFocusReason)
                compare(ring.visible, true)
                compare(ring.border.color, Theme.focusRing)
                compare(ring.border.width, Theme.focusRingWidth)
            }
            last.forceActiveFocus(Qt.TabFocusReason)
            compare(ringOf(slider).visible, false)
            // A click operates a control without taking the keyboard to it.
            mouseClick(knob)
            compare(ringOf(knob).visible, false)
            mouseClick(button)
            compare(ringOf(button).visible, false)
            // Text fields show focus with their own accent border.
            mouseClick(field)
            compare(findNamed(field, "box").border.color, Theme.focusRing)
        }

        function test_keysOperateEachControl() {
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(owner.presses, 2)
            chip.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(owner.chipPresses, 1)

            knob.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(owner.knobOn, true)
            keyClick(Qt.Key_Return)
            compare(owner.knobOn, false)
            checkbox.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(owner.boxOn, true)

            findNamed(tag, "removeButton").forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(owner.removals, 1)
            findNamed(bar, "parentLink").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(owner.parentOpened, 1)

            segmented.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(owner.mode, "list")
            keyClick(Qt.Key_Right)
            compare(owner.mode, "list")    // stays at the end
            keyClick(Qt.Key_Left)
            compare(owner.mode, "grid")

            tabs.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(owner.tab, "style")
            compare(ringOf(findNamed(tabs, "tab_1")).visible, true)

            slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(owner.level, 0.75)
            keyClick(Qt.Key_Down)
            compare(owner.level, 0.5)
            keyClick(Qt.Key_End)
            compare(owner.level, 1)
            keyClick(Qt.Key_Home)
            compare(owner.level, 0)

            search.forceActiveFocus()
            mouseClick(search)
            keyClick(Qt.Key_Escape)
            compare(owner.query, "")
        }

        function test_menusOpenMoveAndPickFromTheKeyboard() {
            select.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(select, "open", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryCompare(select, "open", false)
            compare(owner.sort, "oldest")

            owner.picked = []
            more.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(more, "open", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryCompare(more, "open", false)
            compare(owner.picked, ["delete"])
            verify(more.activeFocus)       // the keyboard is back on the button

            more.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(more, "open", true)
            keyClick(Qt.Key_Escape)
            tryCompare(more, "open", false)
            compare(owner.picked, ["delete"])

            well.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(well, "open", true)
            well.open = false
        }

        function test_promptBarTabLeavesTheField() {
            const text = findNamed(prompt, "field")
            mouseClick(text)
            keyClick("a")
            keyClick(Qt.Key_Tab)
            compare(text.text, "a")
            verify(!text.activeFocus)
        }
    }
}
