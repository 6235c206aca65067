import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The episode's writing tab: the page list and the chosen page, or the
// writer card while the episode has no copy yet.
Item {
    id: root
    property QtObject controller: null
    readonly property WritingTabModel tab: tabModel

    WritingTabModel {
        id: tabModel
        controller: root.controller
    }
    Component.onCompleted: tabModel.shown()

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 0

            Banner {
                objectName: "saveProblem"
                visible: tabModel.saveProblem !== ""
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 20
                kind: "error"
                text: tabModel.saveProblem
            }

            Banner {
                objectName: "copyProblem"
                visible: tabModel.copyProblem !== ""
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 20
                kind: "error"
                text: tabModel.copyProblem
            }

            WriterCard {
                visible: !tabModel.hasCopy
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 20
                Layout.bottomMargin: 40
                tab: tabModel
            }

            RowLayout {
                objectName: "writingPages"
                visible: tabModel.hasCopy
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 20
                Layout.bottomMargin: 40
                spacing: 24

                Column {
                    objectName: "writingNav"
                    Layout.preferredWidth: 220
                    Layout.alignment: Qt.AlignTop
                    spacing: 2
                    topPadding: -14
                    SectionLabel { width: 220; text: "Per clip" }
                    Repeater {
                        model: tabModel.navRows
                        delegate: Column {
                            required property var modelData
                            required property int index
                            width: 220
                            spacing: 2
                            SectionLabel { visible: index === 1; width: 220; text: "Episode" }
                            NavListRow {
                                objectName: "nav_" + modelData.key
                                width: 220
                                title: modelData.title
                                icon: modelData.icon
                                count: modelData.count
                                selected: modelData.selected
                                onPick: tabModel.item = modelData.key
                            }
                        }
                    }
                }

                ColumnLayout {
                    objectName: "pageColumn"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    Loader {
                        id: page
                        objectName: "pageLoader"
                        Layout.fillWidth: true
                        sourceComponent: ({ posts: postsPage, titles: titlesPage, description: descriptionPage,
                                            showNotes: showNotesPage, chapters: chaptersPage,
                                            newsletter: newsletterPage, thread: threadPage,
                                            thumbnail: thumbnailPage })[tabModel.item]
                    }
                }
            }
        }
    }

    Component { id: postsPage; PostsPage { tab: tabModel; controller: root.controller } }
    Component { id: titlesPage; TitlesPage { tab: tabModel } }
    Component {
        id: descriptionPage
        LongTextPage {
            objectName: "descriptionPage"
            tab: tabModel
            title: "Description"
            note: tabModel.descriptionNote
            minHeight: 220
            text: tabModel.description
            onEdited: (text) => tabModel.setDescription(text)
        }
    }
    Component {
        id: showNotesPage
        LongTextPage {
            objectName: "showNotesPage"
            tab: tabModel
            title: "Show notes"
            note: "For your podcast host and the YouTube description"
            minHeight: 360
            text: tabModel.showNotes
            onEdited: (text) => tabModel.setShowNotes(text)
        }
    }
    Component { id: chaptersPage; ChaptersPage { tab: tabModel } }
    Component { id: newsletterPage; NewsletterPage { tab: tabModel } }
    Component { id: threadPage; ThreadPage { tab: tabModel } }
    Component {
        id: thumbnailPage
        ThumbnailEditor {
            controller: root.controller
            suggestions: tabModel.suggestions
        }
    }
}
