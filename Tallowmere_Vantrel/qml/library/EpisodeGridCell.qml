import QtQuick
import Vantrel

// One cell of the library grid: the episode's card, opened by the left
// button (or Space and Return), its menu on the right button. The card is
// built once the cell comes near the screen, so a long library opens fast;
// until then the cell keeps a card's height.
Item {
    id: cell
    required property int index
    required property var episode
    required property LibraryState library
    property int coverRevision: 0
    // The part of the grid near the screen, in the grid's coordinates, and
    // the grid's shape: where the cell sits is worked out from its index,
    // since the grid places cells only after they are made.
    property real shownTop: -Infinity
    property real shownBottom: Infinity
    property int columns: 3
    property real rowSpacing: 16

    readonly property real placeholderHeight: Math.round(width * 9 / 16) + 12 + titleMetrics.height + 2
                                              + detailMetrics.height + 14
    readonly property real expectedY: Math.floor(index / columns) * (placeholderHeight + rowSpacing)
    readonly property bool near: expectedY + placeholderHeight >= shownTop && expectedY <= shownBottom
    property bool built: false
    // Checked once the bindings have settled: while the page is being laid
    // out a cell can look near for a moment.
    function buildWhenNear() { if (near) built = true }
    onNearChanged: if (near) Qt.callLater(buildWhenNear)
    Component.onCompleted: if (near) Qt.callLater(buildWhenNear)

    objectName: "episodeCell"
    // Before its card is built the cell is as tall as a card: cover, title,
    // detail and padding.
    height: card.item ? card.item.implicitHeight : placeholderHeight
    FontMetrics { id: titleMetrics; font: Theme.fontBodyMedium }
    FontMetrics { id: detailMetrics; font: Theme.fontSmall }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: episode.accessibleName
    Accessible.onPressAction: library.open(episode.url)
    Keys.onSpacePressed: library.open(episode.url)
    Keys.onReturnPressed: library.open(episode.url)

    Loader {
        id: card
        objectName: "cardLoader"
        active: cell.built
        width: cell.width
        sourceComponent: EpisodeCard {
            width: cell.width
            episode: cell.episode
            coverRevision: cell.coverRevision
        }
    }
    FocusOutline {
        shown: cell.activeFocus
        cornerRadius: 12
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: cell.library.open(cell.episode.url)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        // At the pointer: the platform may not know where the cursor is.
        onTapped: (eventPoint) => menu.popup(eventPoint.position.x, eventPoint.position.y)
    }
    EpisodeMenu {
        id: menu
        library: cell.library
        url: cell.episode.url
    }
}
