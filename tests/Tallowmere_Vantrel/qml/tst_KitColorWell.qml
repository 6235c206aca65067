import QtQuick
import QtTest
import QtQuick.Controls
import Vantrel

// The colour well opens the picker on its colour; the picker edits it.
Item {
    id: root
    width: 500
    height: 600

    property string colour: "#FF6A3D"

    ColorWell {
        id: well
        x: 20
        y: 20
        hex: root.colour
        onEdited: hex => root.colour = hex
    }

    TestCase {
        name: "KitColorWell"
        when: windowShown

        function init() {
            Theme.animations = false
            well.open = false
            root.colour = "#FF6A3D"
            well.hex = Qt.binding(() => root.colour)
        }

        function findNamed(item, name) {
            if (item.objectName === name) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found) return found
            }
            return null
        }
        function ring() { return findNamed(well, "ring") }

        function test_clickTogglesThePopoverAndTheRing() {
            compare(ring().border.color, Theme.lineHover)
            compare(ring().border.width, 1)
            mouseClick(well)
            tryCompare(well, "open", true)
            compare(ring().border.color, Theme.accent)   // open shows the accent ring
            compare(ring().border.width, 2)
            verify(findNamed(Overlay.overlay, "hexField") !== null)
            keyClick(Qt.Key_Escape)
            tryCompare(well, "open", false)
            compare(ring().border.color, Theme.lineHover)
        }

        function test_onlyTheCircleTakesClicks() {
            mouseClick(well, 1, 1) // a corner of the square
            wait(50)
            compare(well.open, false)
        }

        function test_selectedWellKeepsTheAccentRing() {
            well.selected = true
            compare(ring().border.color, Theme.accent)
            well.selected = false
        }

        function test_aSwatchSetsTheBoundColour() {
            mouseClick(well)
            tryCompare(well, "open", true)
            const swatch = findNamed(Overlay.overlay, "swatch_#4DA3FF")
            verify(swatch !== null)
            mouseClick(swatch)
            compare(root.colour, "#4DA3FF")
            const field = findNamed(Overlay.overlay, "hexField")
            compare(field.text, "#4DA3FF")
            // The chosen swatch wears the selection ring, whatever the case.
            compare(findNamed(swatch, "ring").border.color, Theme.accent)
            keyClick(Qt.Key_Escape)
            tryCompare(well, "open", false)
        }

        function test_typingAHexValueCommitsIt() {
            mouseClick(well)
            tryCompare(well, "open", true)
            const field = findNamed(Overlay.overlay, "hexField")
            mouseClick(field)
            field.input.selectAll()
            keyClick(Qt.Key_Backspace)
            for (const ch of "12ab9f") keyClick(ch)
            compare(root.colour, "#12AB9F")
            // An unreadable value is marked on Return and changes nothing.
            field.input.selectAll()
            keyClick(Qt.Key_Backspace)
            for (const ch of "zz") keyClick(ch)
            keyClick(Qt.Key_Return)
            compare(field.invalid, true)
            compare(root.colour, "#12AB9F")
            keyClick(Qt.Key_Escape)
            tryCompare(well, "open", false)
        }

        function test_draggingTheHueStripToTheEnd() {
            mouseClick(well)
            tryCompare(well, "open", true)
            const strip = findNamed(Overlay.overlay, "hueStrip")
            mousePress(strip, 2, 8)
            mouseMove(strip, strip.width + 40, 8)
            mouseRelease(strip, strip.width + 40, 8)
            const handle = findNamed(strip, "hueHandle")
            fuzzyCompare(handle.x + 8, strip.width * 0.999, 0.01)
            // Full saturation and brightness at hue 0.999: a red.
            compare(root.colour.substring(0, 3), "#FF")
            keyClick(Qt.Key_Escape)
            tryCompare(well, "open", false)
        }
    }
}
