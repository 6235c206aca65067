import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The episode library screen: every episode as a card or a list row, searched
// by title and sorted, the welcome block while there are none, and the drop
// target where a new episode starts from a video file or a web link.
Item {
    id: library
    objectName: "libraryView"

    // The app-wide model; absent when the view is loaded on its own.
    property QtObject appModel: null
    // The root view's import action (a function taking a file URL); without
    // one a dropped or chosen file goes to the app model directly.
    property var importFile: null

    LibraryState {
        id: libraryState
        objectName: "libraryState"
        appModel: library.appModel
        importAction: library.importFile
    }

    // Each time the screen is shown the library is scanned again.
    Component.onCompleted: if (visible) libraryState.reload()
    onVisibleChanged: if (visible) libraryState.reload()

    Rectangle {
        anchors.fill: parent
        color: Theme.bgWindow
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        WindowBar {
            objectName: "windowBar"
            path: "Episodes"
            trailing: [
                SearchField {
                    objectName: "searchField"
                    width: 240
                    placeholder: "Search episodes"
                    text: libraryState.search
                    onEdited: (text) => libraryState.search = text
                },
                VLButton {
                    objectName: "importButton"
                    text: "Import video"
                    symbol: "plus"
                    size: "md"
                    kind: libraryState.importKind
                    onClicked: libraryState.chooseFile()
                }
            ]
        }

        LibraryWelcome {
            objectName: "welcome"
            visible: libraryState.libraryEmpty
            Layout.fillWidth: true
            Layout.fillHeight: true
            library: libraryState
        }

        VLPage {
            id: page
            objectName: "libraryPage"
            visible: !libraryState.libraryEmpty
            narrow: false
            topSpace: 28

            PageHead {
                objectName: "pageHead"
                title: "Episodes"
                subtitle: libraryState.countText
            }
            DropZone {
                objectName: "dropZone"
                title: "Drop a long video to start an episode"
                hint: "MP4, MOV, MKV, WebM and most other videos. It's transcribed on this computer and never uploaded."
                over: libraryState.dropping
                horizontal: true
                trailing: [
                    VLButton {
                        text: "Choose a file"
                        kind: "secondary"
                        size: "md"
                        onClicked: libraryState.chooseFile()
                    }
                ]
            }
            Loader {
                objectName: "linkImportPanelLoader"
                active: library.appModel !== null
                Layout.fillWidth: true
                Layout.topMargin: 16
                sourceComponent: LinkImportPanel { importer: library.appModel.links }
            }
            RowLayout {
                objectName: "toolbar"
                Layout.fillWidth: true
                Layout.topMargin: 28
                Layout.bottomMargin: 14
                spacing: 8
                Text {
                    text: "All episodes"
                    font.family: Theme.interFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    font.letterSpacing: -0.16
                    color: Theme.textPrimary
                }
                Item { Layout.fillWidth: true }
                VLSelect {
                    objectName: "sortSelect"
                    small: true
                    selectWidth: 150
                    options: libraryState.sortOptions
                    selection: libraryState.sort
                    onSelected: (value) => libraryState.sort = value
                }
                Segmented {
                    objectName: "viewSwitch"
                    options: [{ value: false, label: "" }, { value: true, label: "" }]
                    icons: ({ "false": "square.grid.2x2", "true": "list.bullet" })
                    selection: libraryState.asList
                    onSelected: (value) => libraryState.asList = value
                }
            }

            Text {
                objectName: "noMatch"
                visible: libraryState.visibleEpisodes.length === 0
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: libraryState.noMatchText
                textFormat: Text.PlainText
                font: Theme.fontBody
                color: Theme.textMuted
                wrapMode: Text.Wrap
            }

            SettingsGroup {
                objectName: "episodeList"
                visible: libraryState.asList && libraryState.visibleEpisodes.length > 0
                Repeater {
                    model: libraryState.asList ? libraryState.episodeRows : null
                    delegate: EpisodeListRow {
                        width: parent ? parent.width : 0
                        library: libraryState
                        coverRevision: libraryState.coverRevision
                    }
                }
            }

            Grid {
                id: grid
                objectName: "episodeGrid"
                visible: !libraryState.asList && libraryState.visibleEpisodes.length > 0
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                columns: 3
                columnSpacing: 16
                rowSpacing: 16
                // Whole points, so card edges fall on pixels.
                readonly property real cellWidth: Math.max(10, Math.floor((width - 2 * columnSpacing) / 3))
                // The rows on screen, with a screenful to spare above and
                // below: only cells there build their cards. Nothing counts
                // before the grid has its real width.
                readonly property bool laidOut: width > 3 * 10 + 2 * columnSpacing
                readonly property real cardHeight: Math.round(cellWidth * 9 / 16) + 12 + titleMetrics.height + 2
                                                   + detailMetrics.height + 14
                readonly property real shownTop: page.contentItem.contentY - page.topSpace - y - library.height
                readonly property int firstNearRow: Math.max(0, Math.floor(shownTop / (cardHeight + rowSpacing)))
                readonly property int lastNearRow: laidOut
                    ? Math.floor((shownTop + 3 * library.height) / (cardHeight + rowSpacing)) : -1
                FontMetrics { id: titleMetrics; font: Theme.fontBodyMedium }
                FontMetrics { id: detailMetrics; font: Theme.fontSmall }
                Repeater {
                    model: libraryState.asList ? null : libraryState.episodeRows
                    delegate: EpisodeGridCell {
                        width: grid.cellWidth
                        firstNearRow: grid.firstNearRow
                        lastNearRow: grid.lastNearRow
                        columns: grid.columns
                        placeholderHeight: grid.cardHeight
                        library: libraryState
                        coverRevision: libraryState.coverRevision
                    }
                }
            }
        }
    }

    // The whole screen takes drops, window bar included: the first dropped
    // file or link only.
    DropArea {
        id: dropArea
        objectName: "dropArea"
        anchors.fill: parent
        onEntered: (drag) => {
            if (drag.hasUrls && libraryState.accepts(drag.urls)) {
                drag.accept(Qt.CopyAction)
                libraryState.dropping = true
            } else {
                drag.accepted = false
            }
        }
        onExited: libraryState.dropping = false
        onDropped: (drop) => {
            libraryState.dropping = false
            if (libraryState.drop(drop.urls)) drop.accept(Qt.CopyAction)
        }
    }
}
