import QtQuick
import QtTest
import QtQuick.Controls
import Vantrel

// The set-up sheet's range slider and the layout tiles: drags kept apart and
// on the track, values handed out rather than kept, and the tiles' picks.
Item {
    id: root
    width: 640
    height: 400

    property real lower: 100
    property real upper: 400
    property var picks: []
    property string chosen: "split"

    // A 600-s track 600 wide between its 8-pt insets: a second per point.
    RangeSlider {
        id: slider
        y: 10
        width: 616
        lower: root.lower
        upper: root.upper
        lo: 0
        hi: 600
        minimumSpan: 30
        onLowerMoved: value => root.lower = value
        onUpperMoved: value => root.upper = value
    }
    RangeSlider {
        id: shortRange
        y: 50
        width: 616
        lower: 0
        upper: 20
        lo: 0
        hi: 20
        minimumSpan: 30
        property real lastLower: NaN
        property real lastUpper: NaN
        onLowerMoved: value => lastLower = value
        onUpperMoved: value => lastUpper = value
    }
    LayoutTiles {
        id: tiles
        y: 100
        width: 400
        modes: ["auto", "fill", "split", "screenshare", "three", "four", "gameplay"]
        selected: root.chosen
        onPicked: mode => root.picks.push(mode)
    }

    TestCase {
        name: "SetupViews"
        when: windowShown

        function named(item, name) {
            if (item.objectName === name) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = named(item.children[i], name)
                if (found) return found
            }
            return null
        }
        // Drags a thumb to x along the track (track coordinates).
        function dragThumb(control, name, toX) {
            const thumb = named(control, name)
            const track = named(control, "track")
            mousePress(thumb, thumb.width / 2, thumb.height / 2)
            const p = track.mapToItem(thumb, toX, 10)
            mouseMove(thumb, p.x, p.y)
            mouseRelease(thumb, p.x, p.y)
        }

        function init() {
            Theme.animations = false
            root.lower = 100
            root.upper = 400
        }

        function test_dragsStayApartAndOnTheTrack() {
            const track = named(slider, "track")
            compare(track.width, 600)
            dragThumb(slider, "thumbStart", 200)
            fuzzyCompare(root.lower, 200, 1)
            // Past upper − span: stops there.
            dragThumb(slider, "thumbStart", 500)
            compare(root.lower, 370)
            dragThumb(slider, "thumbEnd", 100)
            compare(root.upper, 400)            // lower + span
            dragThumb(slider, "thumbEnd", 900)
            compare(root.upper, 600)            // the track's end
            dragThumb(slider, "thumbStart", -50)
            compare(root.lower, 0)              // the track's start
        }

        function test_theKeysMoveEachThumb() {
            const start = named(slider, "thumbStart")
            const end = named(slider, "thumbEnd")
            // Tab reaches the start thumb, then the end thumb.
            for (let i = 0; i < 40 && !start.activeFocus; ++i) keyClick(Qt.Key_Tab)
            verify(start.activeFocus)
            const steps = [
                [Qt.Key_Right, Qt.NoModifier, 101], [Qt.Key_Up, Qt.NoModifier, 102],
                [Qt.Key_Left, Qt.ShiftModifier, 92], [Qt.Key_PageUp, Qt.NoModifier, 152],
                [Qt.Key_End, Qt.NoModifier, 370],    // upper − span
                [Qt.Key_Home, Qt.NoModifier, 0], [Qt.Key_Down, Qt.NoModifier, 0]
            ]
            for (const [key, modifiers, expected] of steps) {
                keyClick(key, modifiers)
                compare(root.lower, expected)
            }
            keyClick(Qt.Key_Tab)
            verify(end.activeFocus)
            keyClick(Qt.Key_PageDown)
            compare(root.upper, 340)
            keyClick(Qt.Key_End)
            compare(root.upper, 600)
            keyClick(Qt.Key_Home)
            compare(root.upper, 30)                // lower + span
            compare(root.lower, 0)
        }

        function test_aRangeShorterThanTheSpanKeepsBothEndsOnTheTrack() {
            dragThumb(shortRange, "thumbStart", 150)
            compare(shortRange.lastLower, 0)
            dragThumb(shortRange, "thumbEnd", 150)
            compare(shortRange.lastUpper, 20)
            // Right on the start thumb never moves it left, off the track.
            shortRange.lastLower = NaN
            const start = named(shortRange, "thumbStart")
            for (let i = 0; i < 40 && !start.activeFocus; ++i) keyClick(Qt.Key_Tab)
            verify(start.activeFocus)
            keyClick(Qt.Key_Right)
            compare(shortRange.lastLower, 0)
            // The slider keeps nothing of its own: what it shows is its owner's.
            compare(shortRange.lower, 0)
            compare(shortRange.upper, 20)
        }

        function test_thumbsNameThemselvesWithClockLabels() {
            root.lower = 65
            root.upper = 3725
            compare(named(slider, "thumbStart").Accessible.name, "Start")
            compare(named(slider, "thumbStart").Accessible.description, "1:05")
            compare(named(slider, "thumbEnd").Accessible.name, "End")
            compare(named(slider, "thumbEnd").Accessible.description, "1:02:05")
        }

        function test_tilesFillRowsOfFourAndReportPicks() {
            const auto_ = named(tiles, "tile_auto")
            const split = named(tiles, "tile_split")
            const gameplay = named(tiles, "tile_gameplay")
            const three = named(tiles, "tile_three")
            verify(auto_ && split && gameplay && three)
            compare(auto_.y, named(tiles, "tile_screenshare").y)
            verify(three.y > auto_.y)
            compare(three.x, auto_.x)
            compare(gameplay.x, split.x)
            compare(auto_.height, 60)
            compare(split.Accessible.selected, true)
            compare(auto_.Accessible.selected, false)
            compare(named(tiles, "tile_four").Accessible.name, "Four")
            compare(named(tiles, "tile_four").ToolTip.text, "Four people in a grid")

            root.picks = []
            mouseClick(gameplay)
            mouseClick(split)                   // the selected one still reports
            compare(root.picks, ["gameplay", "split"])
            compare(root.chosen, "split")       // the selection stays the owner's
        }

        function test_selectedBorderAndNoSelection() {
            const split = named(tiles, "tile_split")
            compare(split.background.border.width, 2)
            compare(split.background.border.color, Theme.accent)
            mouseMove(split, 10, 10)            // hovering the selected tile changes nothing
            compare(split.background.border.color, Theme.accent)
            const fill = named(tiles, "tile_fill")
            mouseMove(fill, 10, 10)
            compare(fill.background.border.color, Theme.lineHover)
            compare(fill.background.border.width, 1)
            root.chosen = "none"
            compare(split.background.border.width, 1)
            root.chosen = "split"
        }
    }
}
