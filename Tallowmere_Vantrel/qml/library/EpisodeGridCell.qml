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
    // The rows of the grid near the screen, and the grid's shape: the grid
    // places cells only after they are made, so the row comes from the index.
    property int firstNearRow: 0
    property int lastNearRow: -1
    property int columns: 3
    // A card's height before it is built: cover, title, detail and padding.
    property real placeholderHeight: 0

    readonly property bool near: Math.floor(index / columns) >= firstNearRow
                                 && Math.floor(index / columns) <= lastNearRow
    property bool built: false
    onNearChanged: if (near) built = true
    Component.onCompleted: if (near) built = true

    objectName: "episodeCell"
    height: card.item ? card.item.implicitHeight : placeholderHeight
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
