import QtQuick
import QtTest
import QtQuick.Controls
import Vantrel

// The drop zone's look follows `over`; its owner's drop target drives it.
Item {
    id: root
    width: 700
    height: 500

    DropZone {
        id: strip
        width: 640
        title: "Drop a long video to start an episode"
        hint: "Interviews, podcasts and streams work best."
        horizontal: true
        trailing: [ VLButton { id: choose; text: "Choose a file" } ]
    }
    DropZone {
        id: block
        y: 200
        width: 500
        title: "Drop here"
        hint: "First line of a hint\nthat runs to a second line"
        horizontal: false
    }

    TestCase {
        name: "KitDropZone"
        when: windowShown

        function init() { Theme.animations = true }

        function test_overTogglesFillAndBorder() {
            Theme.animations = false
            compare(strip.fill, Theme.bgPanel)
            compare(strip.borderColor, Theme.lineHover)
            strip.over = true
            compare(strip.fill, Theme.accentSoft)
            compare(strip.borderColor, Theme.accent)
            strip.over = false
            compare(strip.fill, Theme.bgPanel)
            compare(strip.borderColor, Theme.lineHover)
        }

        function test_changesAnimateOverATenthOfASecond() {
            strip.over = true
            verify(strip.fill !== Theme.accentSoft)         // not at once
            tryCompare(strip, "fill", Theme.accentSoft, 1000)
            strip.over = false
            tryCompare(strip, "borderColor", Theme.lineHover, 1000)
        }

        function test_strokeStaysInsideAndTheStripGrowsWithItsHint() {
            compare(strip.width, 640)
            const before = strip.height
            strip.hint = "A much longer hint that will need several lines in the strip because it keeps going and going, "
                       + "and then goes on a little more to be sure it wraps more than once at this width."
            tryVerify(() => strip.height > before + 20)
            // The trailing control stays at the right, centred vertically.
            const p = choose.mapToItem(strip, 0, 0)
            compare(Math.round(p.x + choose.width), 640 - 24)
            compare(Math.round(p.y + choose.height / 2), Math.round(strip.height / 2))
        }

        function test_verticalBlockSpansItsWidth() {
            compare(block.width, 500)
            verify(block.implicitHeight > 44 + 80)
        }
    }
}
