import QtQuick
import QtQuick.Controls
import QtTest
import Vantrel

// Every kit control that shows a value takes it from its owner and hands
// the user's change back: after a user change the owner can still move it.
// A control that assigned its own value would cut the owner's binding here.
Item {
    id: owner
    width: 900
    height: 700

    property bool knobOn: false
    property bool rowOn: false
    property bool boxOn: false
    property bool chipOn: false
    property real level: 0
    property string query: ""
    property string request: ""
    property string fieldText: ""
    property string mode: "grid"
    property string sort: "newest"
    property string tab: "clips"
    property string colour: "#FFFFFF"

    Column {
        spacing: 12
        Row {
            spacing: 12
            SwitchKnob { id: knob; on: owner.knobOn; onToggle: owner.knobOn = !owner.knobOn }
            VLSwitchRow { id: switchRow; width: 120; checked: owner.rowOn; onToggled: (on) => owner.rowOn = on }
            VLCheckbox { id: checkbox; text: "Captions"; checked: owner.boxOn; onToggled: (on) => owner.boxOn = on }
            ChipToggle { id: chip; text: "9:16"; on: owner.chipOn; onClicked: owner.chipOn = !owner.chipOn }
        }
        VLSlider { id: slider; width: 216; step: 0.25; value: owner.level; onMoved: (value) => owner.level = value }
        Row {
            spacing: 12
            SearchField { id: search; width: 200; text: owner.query; onEdited: (text) => owner.query = text }
            VLTextField { id: field; width: 200; text: owner.fieldText; onTextEdited: owner.fieldText = field.text }
        }
        PromptBar { id: prompt; width: 500; text: owner.request; onEdited: (text) => owner.request = text }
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
            ColorWell { id: well; hex: owner.colour; onEdited: (hex) => owner.colour = hex }
        }
        VLTabBar {
            id: tabs
            width: 400
            tabs: [{ value: "clips", title: "Clips" }, { value: "style", title: "Style" }]
            selection: owner.tab
            onSelected: (value) => owner.tab = value
        }
    }

    TestCase {
        name: "KitValueContract"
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
        function typeInto(target, letter) {
            mouseClick(target)
            keyClick(letter)
        }

        // Each case: what the user does, the owner value it must reach, what
        // the owner then sets, and what the control shows.
        function test_controlsFollowTheirOwnerAfterAUserChange_data() {
            return [
                { tag: "SwitchKnob", key: "knobOn", byUser: true, byOwner: false,
                  user: () => mouseClick(knob), shown: () => knob.on },
                { tag: "VLSwitchRow", key: "rowOn", byUser: true, byOwner: false,
                  user: () => mouseClick(findNamed(switchRow, "switchKnob")), shown: () => switchRow.checked },
                { tag: "VLCheckbox", key: "boxOn", byUser: true, byOwner: false,
                  user: () => mouseClick(checkbox), shown: () => checkbox.checked },
                { tag: "ChipToggle", key: "chipOn", byUser: true, byOwner: false,
                  user: () => mouseClick(chip), shown: () => chip.on },
                { tag: "VLSlider", key: "level", byUser: 0.5, byOwner: 0.25,
                  user: () => mouseClick(findNamed(slider, "track"), 100, 10), shown: () => slider.value },
                { tag: "SearchField", key: "query", byUser: "q", byOwner: "",
                  user: () => typeInto(search, "q"), shown: () => findNamed(search, "input").text },
                { tag: "VLTextField", key: "fieldText", byUser: "t", byOwner: "from owner",
                  user: () => typeInto(field, "t"), shown: () => field.input.text },
                { tag: "PromptBar", key: "request", byUser: "p", byOwner: "",
                  user: () => typeInto(findNamed(prompt, "field"), "p"), shown: () => findNamed(prompt, "field").text },
                { tag: "Segmented", key: "mode", byUser: "list", byOwner: "grid",
                  user: () => mouseClick(findNamed(segmented, "segment_1")),
                  shown: () => findNamed(segmented, "segment_0").on ? "grid" : "list" },
                { tag: "VLSelect", key: "sort", byUser: "oldest", byOwner: "newest",
                  user: () => { mouseClick(select); mouseClick(findNamed(Overlay.overlay, "option_Oldest")) },
                  shown: () => select.currentTitle.toLowerCase() },
                { tag: "VLTabBar", key: "tab", byUser: "style", byOwner: "clips",
                  user: () => mouseClick(findNamed(tabs, "tab_1")),
                  shown: () => findNamed(findNamed(tabs, "tab_0"), "underline").visible ? "clips" : "style" },
                { tag: "ColorWell", key: "colour", byUser: "#FF6A3D", byOwner: "#2DD4BF",
                  user: () => {
                      mouseClick(well)
                      mouseClick(findNamed(Overlay.overlay, "swatch_#FF6A3D"))
                      well.open = false
                  },
                  shown: () => findNamed(well, "swatch").color.toString().toUpperCase() }
            ]
        }

        function test_controlsFollowTheirOwnerAfterAUserChange(data) {
            data.user()
            tryCompare(owner, data.key, data.byUser)
            compare(data.shown(), data.byUser)
            // The owner changes it (undo, a preset, a reload): the control follows.
            owner[data.key] = data.byOwner
            compare(data.shown(), data.byOwner)
        }
    }
}
