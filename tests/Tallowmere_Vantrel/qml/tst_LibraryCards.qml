import QtQuick
import QtTest
import Vantrel

// The card's and the list row's looks: hover, one-line titles, the trailing
// duration and chip, the progress bar only when a value exists.
Item {
    id: root
    width: 900
    height: 600

    readonly property var sample: ({
        url: "/nowhere/Episode",
        title: "A talk with a title long enough that it cannot possibly fit on one line of a small row at all",
        cardTitle: "Card title",
        detail: "2 clips · 1 scheduled · yesterday",
        cardDetail: "Transcribing on this computer",
        status: EpisodeStatus.Transcribing,
        statusLabel: "Transcribing",
        tone: Tone.Working,
        duration: "12:34",
        hasProgress: true,
        progress: 0.5,
        accessibleName: "A talk, Transcribing, 2 clips"
    })

    LibraryState { id: libraryState }

    EpisodeCard {
        id: card
        width: 300
        episode: root.sample
    }
    EpisodeListRow {
        id: row
        y: 320
        width: 500
        episode: root.sample
        library: libraryState
    }

    TestCase {
        name: "LibraryCards"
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
            Theme.animations = true
            mouseMove(root, 890, 590)
        }

        function test_cardBorderFollowsTheHoverOverATenthOfASecond() {
            compare(card.borderColor, Theme.lineSubtle)
            mouseMove(card, 150, 100)
            verify(card.hovering)
            verify(card.borderColor !== Theme.lineStrong)  // animated, not at once
            tryCompare(card, "borderColor", Theme.lineStrong, 1000)
            mouseMove(root, 890, 590)
            tryCompare(card, "borderColor", Theme.lineSubtle, 1000)
        }

        function test_cardIsSixteenByNineWithItsOverlays() {
            const cover = findNamed(card, "cover")
            compare(cover.height, Math.round(300 * 9 / 16))
            const chip = findNamed(card, "statusChip")
            compare(chip.x, 10)
            compare(chip.y, 10)
            const badge = findNamed(card, "durationBadge")
            compare(badge.x + badge.width, 300 - 10)
            compare(badge.y + badge.height, cover.height - 10)
            verify(findNamed(card, "progress").visible)
            compare(card.Accessible.name, "A talk, Transcribing, 2 clips")
        }

        function test_rowHoverIsImmediateAndTheTitleStaysOnOneLine() {
            Theme.animations = false
            const background = findNamed(row, "background")
            compare(background.color, Qt.rgba(0, 0, 0, 0))
            mouseMove(row, 200, 20)
            compare(background.color, Theme.bgControl)
            compare(row.height, 54 + 20)
            const title = findNamed(row, "title")
            verify(title.truncated)
            compare(title.lineCount, 1)
            const chip = findNamed(row, "statusChip")
            const chipRight = chip.mapToItem(row, chip.width, 0).x
            compare(chipRight, row.width - 16)
            const cover = findNamed(row, "cover")
            compare(cover.width, 96)
            compare(cover.height, 54)
        }

        function test_theRichTextOfATitleIsShownAsWritten() {
            const markup = Object.assign({}, root.sample, { title: "<b>bold</b>", cardTitle: "<i>x</i>" })
            card.episode = markup
            row.episode = markup
            compare(findNamed(card, "title").textFormat, Text.PlainText)
            compare(findNamed(row, "title").textFormat, Text.PlainText)
            card.episode = root.sample
            row.episode = root.sample
        }
    }
}
