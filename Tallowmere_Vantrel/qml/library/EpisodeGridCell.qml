import QtQuick
import Vantrel

// One cell of the library grid: the episode's card, opened by the left
// button (or Space and Return), its menu on the right button.
Item {
    id: cell
    required property var episode
    required property LibraryState library
    property int coverRevision: 0

    objectName: "episodeCell"
    height: card.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: episode.accessibleName
    Accessible.onPressAction: library.open(episode.url)
    Keys.onSpacePressed: library.open(episode.url)
    Keys.onReturnPressed: library.open(episode.url)

    EpisodeCard {
        id: card
        width: cell.width
        episode: cell.episode
        coverRevision: cell.coverRevision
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
