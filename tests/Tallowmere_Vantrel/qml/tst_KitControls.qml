import QtQuick
import QtQuick.Controls
import QtTest
import Vantrel

// The kit's controls: their looks by state, click areas, and the values
// they write.
Item {
    id: root
    width: 900
    height: 700

    property string sort: "newest"
    property string searchText: ""
    property bool switchOn: false
    property int sends: 0
    property int stops: 0
    property var edits: []
    property var removed: []
    property string tab: "clips"
    property bool rowOn: false
    property bool boxOn: false
    property real sliderValue: 0
    property string promptText: ""

    Column {
        spacing: 8
        Row {
            spacing: 8
            VLButton { id: primary; kind: "primary"; size: "md"; text: "Go" }
            VLButton { id: ghost; kind: "ghost"; size: "sm"; text: "Ghost" }
            VLButton { id: iconSm; kind: "secondary"; size: "sm"; iconOnly: true; symbol: "plus" }
            VLButton { id: iconMd; kind: "secondary"; size: "md"; iconOnly: true; symbol: "plus" }
            VLButton { id: iconLg; kind: "secondary"; size: "lg"; iconOnly: true; symbol: "plus" }
            VLButton { id: off; kind: "danger"; text: "Off"; enabled: false }
            VLButton { id: longText; text: "A label that is much longer than the button would like it to be" }
        }
        Row {
            spacing: 8
            VLTextField { id: field; width: 200 }
            VLTextField { id: badField; width: 120; invalid: true; small: true }
            SearchField { id: search; width: 200; text: root.searchText; onEdited: (text) => root.searchText = text }
            VLSelect {
                id: select
                selectWidth: 150
                options: [ { value: "newest", title: "Newest" }, { value: "oldest", title: "Newest" } ]
                selection: root.sort
                onSelected: value => root.sort = value
            }
        }
        Row {
            spacing: 8
            SwitchKnob { id: knob; on: root.switchOn; onToggle: root.switchOn = !root.switchOn }
            VLSwitchRow {
                id: switchRow
                width: 200
                checked: root.rowOn
                onToggled: (checked) => root.rowOn = checked
                Text { id: switchLabel; text: "Label"; color: "white" }
            }
            VLCheckbox { id: checkbox; text: "Burn in captions"; checked: root.boxOn; onToggled: (checked) => root.boxOn = checked }
            ChipToggle { id: chip; text: "9:16" }
            TagChip { id: tag; text: "podcast"; remove: function() { root.removed.push("podcast") } }
            TagChip { id: plainTag; text: "plain" }
        }
        VLTabBar {
            id: tabs
            width: 600
            tabs: [ { value: "clips", title: "Clips", badge: "3" }, { value: "style", title: "Style" } ]
            selection: root.tab
            onSelected: value => root.tab = value
        }
        PromptBar {
            id: prompt
            width: 500
            agentName: "Claude"
            text: root.promptText
            onEdited: (text) => root.promptText = text
            onSend: root.sends += 1
        }
        VLSlider {
            id: slider
            width: 216
            lower: 0
            upper: 1
            step: 0.25
            value: root.sliderValue
            onMoved: (value) => root.sliderValue = value
            onEditingChanged: e => root.edits.push(e)
        }
        Row {
            spacing: 8
            Stepper4 { id: stepper; steps: ["Agent", "Sign in", "Folder", "Done"]; current: 1 }
            BadgeIcon { id: badge29; size: 29 }
            BadgeIcon { id: badge30; size: 30 }
            StatusChip { id: chipWorking; text: "Working"; tone: Tone.Working }
            VLProgressBar { id: progress; width: 100 }
            AgentTag { id: agentTag; name: "" }
        }
        SettingsGroup {
            id: group
            width: 400
            SettingsRow { title: "One" }
            SettingsRow { title: "Two"; detail: "A long detail that goes on for a while and wraps onto more than one line in this narrow row, because it has a lot to say." }
            SettingsRow { title: "Three" }
        }
        WindowBar { id: bar; width: 600; path: "Page"; parentTitle: "Parent"; clear: true }
    }

    TestCase {
        name: "KitControls"
        when: windowShown

        function init() { Theme.animations = false }

        function findNamed(item, name) {
            if (item.objectName === name) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found) return found
            }
            return null
        }

        function test_buttonSizesAndColoursByState() {
            compare([iconSm.width, iconSm.height], [28, 28])
            compare([iconMd.width, iconMd.height], [32, 32])
            compare([iconLg.width, iconLg.height], [40, 40])
            compare(primary.height, 32)
            compare(primary.fill, Theme.accent)
            mouseMove(primary, 5, 5)
            tryCompare(primary, "fill", Theme.accentHover)
            mousePress(primary, 5, 5)
            compare(primary.fill, Theme.accentPressed)
            mouseRelease(primary, 5, 5)
            mouseMove(root, 890, 690)
            tryCompare(primary, "fill", Theme.accent)
            // Ghost: no fill at rest; pressed without hover fills but keeps its text.
            compare(ghost.fill, Qt.rgba(0, 0, 0, 0))
            compare(ghost.foreground, Theme.textSecondary)
            ghost.hoverEnabled = false
            mousePress(ghost, 5, 5)
            compare(ghost.fill, Theme.bgControl)
            compare(ghost.foreground, Theme.textSecondary)
            mouseRelease(ghost, 5, 5)
            ghost.hoverEnabled = true
            compare(off.opacity, 0.5)
            // One line, however long the label.
            compare(longText.height, 32)
        }

        function test_fieldBordersFollowFocusAndErrors() {
            const box = findNamed(field, "box"), halo = findNamed(field, "halo")
            compare(box.border.color, Theme.lineHover)
            compare(halo.color, Qt.rgba(0, 0, 0, 0))
            mouseClick(field)
            tryCompare(field, "focused", true)
            compare(box.border.color, Theme.accent)
            compare(halo.color, Theme.accentSoft)
            mouseClick(badField)
            tryCompare(badField, "focused", true)
            compare(findNamed(badField, "box").border.color, Theme.danger) // error wins over focus
            compare(findNamed(badField, "halo").color, Theme.accentSoft)
            compare(findNamed(badField, "box").radius, 6)
            compare(badField.height, 28)
        }

        function test_searchClearButtonComesAndGoes() {
            const clear = findNamed(search, "clearButton")
            compare(clear.visible, false)
            mouseClick(search)
            keyClick("a")
            compare(root.searchText, "a")
            compare(clear.visible, true)
            mouseClick(clear)
            compare(root.searchText, "")
            compare(clear.visible, false)
        }

        function test_selectChoosesByValue() {
            compare(select.width, 150)
            compare(select.currentTitle, "Newest")
            mouseClick(select)
            tryCompare(select, "open", true)
            // Two options with one title: both listed, the check follows the value.
            const rows = findNamed(Overlay.overlay, "option_Newest").parent
            const options = []
            for (let i = 0; i < rows.children.length; ++i)
                if (rows.children[i].objectName === "option_Newest") options.push(rows.children[i])
            compare(options.length, 2)
            compare(options[0].chosen, true)
            compare(options[1].chosen, false)
            mouseClick(options[1])
            compare(root.sort, "oldest")
            tryCompare(select, "open", false)
            root.sort = "nothing"
            compare(select.currentTitle, "")
            root.sort = "newest"
        }

        function test_switchesCheckboxAndChips() {
            compare([knob.width, knob.height], [34, 20])
            mouseClick(knob)
            compare(root.switchOn, true)
            compare(knob.Accessible.description, "On")
            compare(findNamed(knob, "knob").x, 34 - 14 - 3)
            // Only the knob of a switch row takes the click.
            mouseClick(switchLabel)
            compare(switchRow.checked, false)
            mouseClick(switchRow, switchRow.width - 10, switchRow.height / 2)
            compare(switchRow.checked, true)
            // The checkbox toggles anywhere on its row, the gap included.
            mouseClick(checkbox, 20, checkbox.height / 2)
            compare(checkbox.checked, true)
            mouseClick(checkbox, checkbox.width - 2, checkbox.height / 2)
            compare(checkbox.checked, false)
            // Unselected chips brighten under the pointer; selected ones keep accent text.
            mouseMove(chip, 5, 5)
            tryCompare(chip.contentItem.children[0], "color", Theme.textPrimary)
            chip.on = true
            compare(chip.contentItem.children[0].color, Theme.accentText)
            compare(chip.height, 28)
            // Tags: a cross only with a remove action.
            compare(findNamed(plainTag, "removeButton").visible, false)
            compare(findNamed(tag, "removeButton").Accessible.name, "Remove podcast")
            mouseClick(findNamed(tag, "removeButton"))
            compare(root.removed, ["podcast"])
        }

        function test_tabBarWritesTheSelection() {
            const clips = findNamed(tabs, "tab_0"), style = findNamed(tabs, "tab_1")
            compare(clips.height, 40)
            compare(findNamed(clips, "underline").visible, true)
            mouseClick(style)
            compare(root.tab, "style")
            compare(findNamed(style, "underline").visible, true)
            compare(findNamed(clips, "underline").visible, false)
            root.tab = "nowhere"
            compare(findNamed(style, "underline").visible, false)
            root.tab = "clips"
        }

        function test_promptBarSendsOnReturnUnlessWorking() {
            const field = findNamed(prompt, "field")
            const send = findNamed(prompt, "sendButton")
            root.sends = 0
            mouseClick(field)
            keyClick("h")
            compare(prompt.text, "h")
            keyClick(Qt.Key_Return)
            compare(root.sends, 1)
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(root.sends, 2)
            prompt.working = true
            keyClick(Qt.Key_Return)
            compare(root.sends, 2)
            compare(send.visible, false)
            compare(findNamed(prompt, "spinner").visible, true)      // no stop action: a spinner
            prompt.stop = function() { root.stops += 1 }
            compare(findNamed(prompt, "stopButton").visible, true)
            compare(findNamed(prompt, "spinner").visible, false)
            mouseClick(findNamed(prompt, "stopButton"))
            compare(root.stops, 1)
            prompt.working = false
            prompt.compact = true
            compare(send.visible, false)                              // compact: Return only
            prompt.compact = false
            root.promptText = ""
            compare(send.enabled, true)                              // never disabled by the bar
            // The border and halo follow the field's focus.
            compare(findNamed(prompt, "box").border.color, Theme.accent)
        }

        function test_sliderSnapsAndReportsEditing() {
            root.edits = []
            const track = findNamed(slider, "track")
            mousePress(track, track.width * 0.6, 10)
            compare(slider.value, 0.5)
            mouseMove(track, track.width * 0.625, 10)
            compare(slider.value, 0.75)
            mouseRelease(track, track.width * 0.625, 10)
            compare(root.edits, [true, true, false])
            slider.Accessible.increaseAction()
            compare(slider.value, 1)
            root.sliderValue = -0.5
            compare(findNamed(slider, "fill").width, 0)
            verify(findNamed(slider, "thumb").x + 8 < 0)
        }

        function test_smallIndicators() {
            const marks = [], labels = []
            for (let i = 0; i < stepper.children.length; ++i) {
                const step = stepper.children[i]
                if (step.Accessible.name) labels.push(step.Accessible.name)
            }
            compare(labels, ["Step 1, Agent, done", "Step 2, Sign in, current", "Step 3, Folder", "Step 4, Done"])
            compare(badge29.radius, 6)
            compare(badge30.radius, 8)
            compare(chipWorking.height, 22)
            progress.value = 0
            compare(findNamed(progress, "fill").width, 4)
            progress.value = 0.5
            compare(findNamed(progress, "fill").width, 50)
            progress.value = 1.2
            compare(findNamed(progress, "fill").width, 100)
            compare(progress.Accessible.name, "120 percent")
            compare(agentTag.Accessible.name, "Goes to ")
            compare(agentTag.height, 24)
        }

        function test_groupsDrawRulesOnlyBetweenRows() {
            let rules = 0
            for (let i = 0; i < group.children.length; ++i)
                if (group.children[i].objectName === "rule" && group.children[i].visible) ++rules
            compare(rules, 2)
            const rows = group.children[1].children
            compare(rows[0].height, 56)
            verify(rows[1].height > 56)
            compare(bar.height, 52)
            compare(findNamed(bar, "rule").visible, false)
        }
    }
}
