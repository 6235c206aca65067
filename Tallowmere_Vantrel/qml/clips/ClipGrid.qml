import QtQuick
import QtQuick.Controls
import Vantrel

// A grid of clip cards, then placeholder cards. Only the cells in the rows on
// screen, and one row past them, build their cards; the others are empty
// frames of the card's size.
Grid {
    id: grid
    property ClipsTabModel tab: null
    property var cards: null
    property int skeletons: 0
    // The scrolling view the grid lies in, to know which rows are on screen.
    property Flickable flick: null
    property bool gridFocused: false

    columnSpacing: 16
    // Cards that change places glide there.
    move: Transition { NumberAnimation { properties: "x,y"; duration: 150; easing.type: Easing.OutQuad } }
    readonly property real cellWidth: Math.max(10, Math.floor((width - (columns - 1) * columnSpacing) / columns))
    readonly property real cellHeight: Math.round(cellWidth * 16 / 9) + 10 + 2 * titleMetrics.height + 2
                                       + smallMetrics.height
    FontMetrics { id: titleMetrics; font: Theme.fontBodyMedium }
    FontMetrics { id: smallMetrics; font: Theme.fontSmall }

    readonly property real shownTop: {
        if (!flick) return 0
        // Read again as the view scrolls or its content moves.
        const scrolled = flick.contentY + flick.contentHeight * 0 + grid.y * 0
        return scrolled - grid.mapToItem(flick.contentItem, 0, 0).y
    }
    readonly property real rowStep: cellHeight + rowSpacing
    readonly property bool laidOut: width > columns * 10
    readonly property int firstNearRow: Math.max(0, Math.floor(shownTop / rowStep))
    readonly property int lastNearRow: laidOut && flick ? Math.floor((shownTop + flick.height) / rowStep) + 1 : -1

    // The keyboard's card comes into view: arrow keys may move it to a row off screen.
    function reveal(clipId) {
        if (!flick || !laidOut || clipId === "") return
        for (let i = 0; i < cells.count; ++i) {
            const cell = cells.itemAt(i)
            if (!cell || cell.card.clipId !== clipId) continue
            const top = grid.mapToItem(flick.contentItem, 0, cell.row * rowStep).y
            const maxY = Math.max(0, flick.contentHeight - flick.height)
            if (top < flick.contentY) flick.contentY = Math.max(0, top - rowSpacing)
            else if (top + cellHeight > flick.contentY + flick.height)
                flick.contentY = Math.min(maxY, top + cellHeight + rowSpacing - flick.height)
            return
        }
    }
    // Only when the keyboard's card changes: hovering also reports here, and
    // must not pull the view back from where the wheel took it.
    property string revealedClip: ""
    Connections {
        target: grid.tab
        function onFocusChanged() {
            if (!grid.visible || grid.tab.focusedClip === grid.revealedClip) return
            grid.revealedClip = grid.tab.focusedClip
            grid.reveal(grid.revealedClip)
        }
    }

    Repeater {
        id: cells
        model: grid.cards
        delegate: Item {
            id: cell
            required property var card
            required property int index
            objectName: "clipCell"
            readonly property int row: Math.floor(index / grid.columns)
            readonly property bool near: row >= grid.firstNearRow && row <= grid.lastNearRow
            width: grid.cellWidth
            height: grid.cellHeight
            opacity: 0
            Component.onCompleted: opacity = 1
            Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

            Loader {
                objectName: "cardLoader"
                anchors.fill: parent
                active: cell.near
                sourceComponent: ClipCard {
                    tab: grid.tab
                    card: cell.card
                    // With no card chosen yet the keys start from the first.
                    selected: grid.gridFocused && (cell.card.focused === true
                                                   || cell.index === 0 && grid.tab.focusedClip === "")
                }
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                cursorShape: Qt.PointingHandCursor
                onClicked: (mouse) => {
                    if (mouse.button === Qt.RightButton)
                        menu.popup()
                    else
                        grid.tab.pressCard(cell.card.clipId)
                }
            }
            Menu {
                id: menu
                padding: 4
                background: Rectangle {
                    implicitWidth: 180
                    color: Theme.bgRaised
                    radius: 8
                    border.width: 1
                    border.color: Theme.lineStrong
                }
                MenuItem {
                    id: openItem
                    text: "Open"
                    implicitHeight: 30
                    contentItem: Text { leftPadding: 6; text: openItem.text; font: Theme.fontBody; color: Theme.textPrimary; verticalAlignment: Text.AlignVCenter }
                    background: Rectangle { radius: 6; color: openItem.highlighted ? Theme.bgHover : "transparent" }
                    onTriggered: grid.tab.openRequested(cell.card.clipId)
                }
                MenuItem {
                    id: deleteItem
                    text: "Delete clip"
                    implicitHeight: 30
                    contentItem: Text { leftPadding: 6; text: deleteItem.text; font: Theme.fontBody; color: Theme.danger; verticalAlignment: Text.AlignVCenter }
                    background: Rectangle { radius: 6; color: deleteItem.highlighted ? Theme.bgHover : "transparent" }
                    onTriggered: grid.tab.askToDelete(cell.card.clipId)
                }
            }
        }
    }
    Repeater {
        model: grid.skeletons
        delegate: SkeletonCard {
            width: grid.cellWidth
            height: grid.cellHeight
        }
    }
}
