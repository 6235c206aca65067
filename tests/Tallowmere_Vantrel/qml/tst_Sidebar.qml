import QtQuick
import QtTest
import Vantrel

// The sidebar's rows and chips as drawn: selection, hover, the empty recent
// list, the agent chip before any answer, and titles shown as plain text.
Item {
    id: root
    width: 232
    height: 760

    Sidebar {
        id: sidebar
        width: 232
        height: 640
    }
    RecentEpisodeRow {
        id: row
        y: 700
        width: 212
        shownTitle: "<b>An interview that runs far too long for one sidebar row</b>"
        helpText: "<i>Library title</i>"
        statusTone: Tone.Working
        statusText: "Finding clips"
        accessibleText: "Library title, Finding clips"
    }

    TestCase {
        name: "Sidebar"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name) return item
            const list = item.data || item.children || []
            for (let i = 0; i < list.length; ++i) {
                const found = findNamed(list[i], name)
                if (found) return found
            }
            if (item.contentItem && item.contentItem !== item) {
                const inside = findNamed(item.contentItem, name)
                if (inside) return inside
            }
            return null
        }

        function init() {
            Theme.animations = false
            mouseMove(root, root.width - 1, 690)
        }

        function test_navigationRowsSelectedAndHovered() {
            const episodes = findNamed(sidebar, "nav_library")
            const presets = findNamed(sidebar, "nav_presets")
            verify(episodes && presets)
            compare(episodes.height, 32)
            compare(episodes.isSelected, true) // no selection counts as the library
            compare(presets.isSelected, false)
            compare(findNamed(episodes, "background").color, Theme.bgControl)
            compare(findNamed(episodes, "icon").color, Theme.accentText)
            compare(findNamed(episodes, "title").color, Theme.textPrimary)
            compare(findNamed(episodes, "meta").visible, false) // no episodes, no count
            compare(episodes.Accessible.selected, true)

            verify(Qt.colorEqual(findNamed(presets, "background").color, "transparent"))
            compare(findNamed(presets, "title").color, Theme.textSecondary)
            mouseMove(presets, presets.width / 2, 16)
            tryCompare(presets, "hovered", true)
            compare(findNamed(presets, "background").color, Theme.bgControl)
            compare(findNamed(presets, "title").color, Theme.textPrimary)
            compare(findNamed(presets, "icon").color, Theme.textMuted) // the icon stays muted
            mouseMove(root, root.width - 1, 690)
            tryCompare(presets, "hovered", false)
            verify(Qt.colorEqual(findNamed(presets, "background").color, "transparent"))
        }

        function test_noEpisodesMeansNoRecentList() {
            compare(findNamed(sidebar, "recentLabel").visible, false)
            compare(findNamed(sidebar, "recentList").visible, false)
        }

        function test_agentChipBeforeAnyAnswer() {
            const chip = findNamed(sidebar, "agentChip")
            verify(chip)
            compare(findNamed(chip, "name").text, "Claude Code")
            compare(findNamed(chip, "badge").letter, "C")
            compare(findNamed(chip, "state").text, "Checking")
            compare(findNamed(chip, "state").color, Theme.textMuted)
            compare(findNamed(chip, "stateDot").color, Theme.textMuted)
            compare(chip.Accessible.description, "Opens Settings")
            // The chips sit at the foot of the column, 12 above its bottom edge.
            compare(chip.mapToItem(sidebar, 0, chip.height).y, sidebar.height - 12)
        }

        function test_recentRowShowsPlainTextCutWithAnEllipsis() {
            compare(row.height, 30)
            const title = findNamed(row, "title")
            compare(title.textFormat, Text.PlainText)
            verify(title.truncated)
            compare(findNamed(row, "dot").tone, Tone.Working)
            compare(row.Accessible.name, "Library title, Finding clips")

            mouseMove(row, 40, 15)
            tryCompare(row, "hovered", true)
            compare(findNamed(row, "background").color, Theme.bgControl)
            compare(title.color, Theme.textPrimary)
            const help = findNamed(row, "help")
            verify(help)
            tryCompare(help, "visible", true, 3000)
            compare(help.contentItem.textFormat, Text.PlainText)
            compare(help.contentItem.text, "<i>Library title</i>")
        }
    }
}
