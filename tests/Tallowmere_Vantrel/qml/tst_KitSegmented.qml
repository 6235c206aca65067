import QtQuick
import QtTest
import QtQuick.Controls
import Vantrel

// Segments write their value into the selection; geometry follows the flags.
Item {
    id: root
    width: 600
    height: 200
    property string view: "grid"
    property int writes: 0

    Segmented {
        id: segmented
        y: 10
        options: [ { value: "grid", label: "" }, { value: "list", label: "List" }, { value: "none", label: "" } ]
        icons: ({ grid: "square.grid.2x2" })
        selection: root.view
        onSelected: value => { root.view = value; root.writes += 1 }
    }
    Segmented {
        id: wide
        y: 60
        width: 600
        block: true
        large: true
        options: [ { value: 1, label: "Bold" }, { value: 2, label: "Clean" } ]
        selection: 7
    }

    TestCase {
        name: "KitSegmented"
        when: windowShown

        function segment(control, i) {
            const row = control.children[0]
            for (let k = 0; k < row.children.length; ++k)
                if (row.children[k].objectName === "segment_" + i) return row.children[k]
            return null
        }

        function init() { Theme.animations = false }

        function test_clickWritesTheValue() {
            root.writes = 0
            mouseClick(segment(segmented, 1))
            compare(root.view, "list")
            compare(segment(segmented, 1).color, Theme.bgHover)
            compare(segment(segmented, 0).color, Qt.rgba(0, 0, 0, 0))
            // The selected one again: written again, nothing else changes.
            mouseClick(segment(segmented, 1))
            compare(root.writes, 2)
            compare(root.view, "list")
            mouseClick(segment(segmented, 0))
            compare(root.view, "grid")
        }

        function test_labelsAndAccessibility() {
            compare(segment(segmented, 0).Accessible.name, "square.grid.2x2")   // symbol only
            compare(segment(segmented, 1).Accessible.name, "List")
            compare(segment(segmented, 2).width, 20)                            // empty: padding only
            compare(segment(segmented, 2).Accessible.name, "")
        }

        function test_heightsAndBlockWidth() {
            compare(segmented.height, 30)
            compare(wide.height, 34)
            compare(segment(wide, 0).width + segment(wide, 1).width + 2 + 4, 600)
            compare(segment(wide, 0).height, 30)
        }

        function test_aSelectionMatchingNoOptionHighlightsNothing() {
            for (let i = 0; i < 2; ++i)
                compare(segment(wide, i).color, Qt.rgba(0, 0, 0, 0))
        }
    }
}
