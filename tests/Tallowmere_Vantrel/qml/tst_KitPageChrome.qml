import QtQuick
import QtTest
import QtQuick.Layouts
import Vantrel

// The window bar's breadcrumb gives way to its trailing controls; pages keep
// their margins and reading width.
Item {
    id: root
    width: 1000
    height: 600
    property int parentClicks: 0

    WindowBar {
        id: bar
        width: 420
        path: "A very long page name that cannot possibly fit beside the controls at the end"
        parentTitle: "Episodes"
        parentAction: function() { root.parentClicks += 1 }
        trailing: [ VLButton { id: wide; width: 180; text: "Trailing control" } ]
    }
    WindowBar { id: plain; y: 60; width: 420; path: "Alone"; parentTitle: "Up" }
    VLPage {
        id: page
        y: 120
        width: 700
        height: 200
        narrow: true
        Rectangle { id: pageContent; Layout.fillWidth: true; height: 20 }
    }
    VLPage {
        id: widePage
        y: 330
        width: 1000
        height: 200
        narrow: true
        Rectangle { id: wideContent; Layout.fillWidth: true; height: 20 }
    }

    TestCase {
        name: "KitPageChrome"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found) return found
            }
            return null
        }

        function test_longPathTruncatesAndTrailingKeepsItsSize() {
            const path = findNamed(bar, "path")
            compare(wide.width, 180)
            verify(path.truncated)
            const end = path.mapToItem(bar, path.width, 0).x
            verify(end <= wide.mapToItem(bar, 0, 0).x - 12)
            compare(bar.height, 52)
            compare(findNamed(bar, "rule").visible, true)
        }

        function test_parentLinkCallsItsActionOrNothing() {
            mouseClick(findNamed(bar, "parentLink"))
            compare(root.parentClicks, 1)
            mouseClick(findNamed(plain, "parentLink")) // no action: nothing happens
            compare(root.parentClicks, 1)
        }

        function test_narrowPagesKeepAReadingColumn() {
            tryCompare(pageContent, "width", 700 - 64)     // narrower than 844: full width minus margins
            tryCompare(wideContent, "width", 780)
            const left = wideContent.mapToItem(widePage, 0, 0).x
            compare(Math.round(left), Math.round((1000 - 780) / 2))
        }
    }
}
