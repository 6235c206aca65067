// The root view's actions on the app model: importing a chosen or dropped
// video, answering the delete confirmation, and the finished link import
// that opening its episode clears.

#include "EpisodeFixtures.h"

#include "LinkImport/LinkImporter.h"
#include "Pipeline/EpisodeController.h"
#include "Shell/RootViewActions.h"

#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::ModelPlace;
using vantrel::test::qpath;

namespace {

// Holds two episodes whose transcribe step is done, with Pilot carrying the later timestamp. It
// also holds the model built over them and the actions bound to that model.
struct RootPlace {
    ModelPlace place;
    std::unique_ptr<AppModel> model;
    RootViewActions actions;

    RootPlace() {
        test::writeEpisode(place.root(), "Pilot", "Pilot", {{"transcribe", "done"}}, "2026-03-02T10:00:00Z");
        test::writeEpisode(place.root(), "Second", "Second", {{"transcribe", "done"}}, "2026-03-01T10:00:00Z");
        model = place.makeModel();
        actions.setAppModel(model.get());
    }
    // Gives a path for any name, whether or not that episode exists, as the "Gone" case needs.
    QString folder(const std::string& name) const { return qpath(place.root() / name); }
};

} // namespace

TEST(RootViewDelete, TitleNamesTheLibraryEpisodeOrSaysThisEpisode) {
    RootPlace root;
    QSignalSpy retitled(&root.actions, &RootViewActions::deleteTitleChanged);
    // With no pending confirmation the title falls back to "this episode".
    EXPECT_EQ(root.actions.deleteTitle(), "Delete “this episode”?");
    root.model->setConfirmDelete(root.folder("Pilot"));
    EXPECT_EQ(root.actions.deleteTitle(), "Delete “Pilot”?");
    // Only at least one change signal is required; the exact count isn't pinned.
    EXPECT_GE(retitled.count(), 1);
    // A folder that isn't in the library also gets the "this episode" wording.
    root.model->setConfirmDelete(root.folder("Gone"));
    EXPECT_EQ(root.actions.deleteTitle(), "Delete “this episode”?");
}

TEST(RootViewDelete, MoveToTrashDeletesAndKeepItLeavesTheFolder) {
    RootPlace root;
    // The TrashPlace is rooted under data, so the trashed folder lands where the check below
    // looks.
    test::TrashPlace trash(root.place.folder / "data");

    root.model->setConfirmDelete(root.folder("Second"));
    // keepEpisode only clears the confirmation: the folder and the episode list stay as they were.
    root.actions.keepEpisode();
    EXPECT_EQ(root.model->confirmDelete(), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(root.place.root() / "Second" / "project.json"));
    EXPECT_EQ(root.model->episodes().size(), 2u);

    // The episode about to be trashed is also the selection, so the selection has to move.
    root.model->setSelection(SidebarItem::episode(root.folder("Pilot")));
    root.model->setConfirmDelete(root.folder("Pilot"));
    root.actions.moveToTrash();
    EXPECT_EQ(root.model->confirmDelete(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(root.place.root() / "Pilot"));
    // The folder moves into the Trash files area whole, and the selection falls back to the
    // library.
    EXPECT_TRUE(std::filesystem::exists(root.place.folder / "data" / "Trash" / "files" / "Pilot" / "project.json"));
    ASSERT_EQ(root.model->episodes().size(), 1u);
    EXPECT_EQ(*root.model->selection(), SidebarItem::library());

    // Nothing to delete any more: the answer only closes the dialog.
    root.actions.moveToTrash();
    EXPECT_EQ(root.model->episodes().size(), 1u);
}

TEST(RootViewLinks, OpeningTheFinishedDownloadsEpisodeClearsItsRecordOnly) {
    RootPlace root;
    LinkImporter* links = root.model->links();
    const LinkImporter::Finished pilot{"Pilot", root.folder("Pilot")};
    links->setFinished(pilot);

    // Selecting another episode, the presets or the library leaves the finished record in place.
    root.model->setSelection(SidebarItem::episode(root.folder("Second")));
    root.model->setSelection(SidebarItem{SidebarItem::Kind::presets, {}});
    root.model->setSelection(SidebarItem::library());
    EXPECT_EQ(links->finished(), pilot);

    // Selecting the finished episode itself clears the record.
    root.model->setSelection(SidebarItem::episode(root.folder("Pilot")));
    EXPECT_EQ(links->finished(), std::nullopt);

    // Only a change of selection counts, not the view coming on screen.
    links->setFinished(pilot);
    RootViewActions later;
    later.setAppModel(root.model.get());
    EXPECT_EQ(links->finished(), pilot);
}

TEST(RootViewImport, AChosenVideoBecomesASelectedEpisode) {
    RootPlace root;
    QSignalSpy finished(&root.actions, &RootViewActions::importFinished);
    // The import runs asynchronously, and importFinished carries the new folder, or an empty
    // string on failure.
    root.actions.importFile(QUrl::fromLocalFile(QString::fromStdString(test::media("video-30.mp4").string())));
    ASSERT_TRUE(finished.wait(20000));
    const QString folder = finished.at(0).at(0).toString();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(*root.model->selection(), SidebarItem::episode(folder));
    EXPECT_EQ(root.model->episodes().size(), 3u);
    EXPECT_TRUE(root.model->controllers().contains(folder));
    // The new folder holds an .awaiting-setup marker file.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.toStdString()) / ".awaiting-setup"));
    EXPECT_EQ(root.model->episodeProblem(), std::nullopt);
}

TEST(RootViewImport, AFailedImportSaysWhyAndChangesNothingElse) {
    RootPlace root;
    root.model->setSelection(SidebarItem{SidebarItem::Kind::presets, {}});
    QSignalSpy finished(&root.actions, &RootViewActions::importFinished);
    root.actions.importFile(QUrl::fromLocalFile(QString::fromStdString(test::media("not-media.mp4").string())));
    ASSERT_TRUE(finished.wait(20000));
    // A failed import reports an empty folder.
    EXPECT_TRUE(finished.at(0).at(0).toString().isEmpty());
    EXPECT_TRUE(root.model->episodeProblemText().startsWith("Couldn't import “not-media.mp4”: "))
        << root.model->episodeProblemText().toStdString();
    // The presets selection is left as it was.
    EXPECT_EQ(root.model->selectionKind(), "presets");
    EXPECT_EQ(root.model->episodes().size(), 2u);
    // The importer leaves no half-made folder behind.
    std::size_t folders = 0;
    // Every directory under the root is counted, not just the episodes the model knows.
    for (const auto& entry : std::filesystem::directory_iterator(root.place.root())) folders += entry.is_directory();
    EXPECT_EQ(folders, 2u);

    // Only local files are imported.
    root.actions.importFile(QUrl("https://example.com/video.mp4"));
    // A remote URL gives no importFinished at all within 200 ms.
    EXPECT_FALSE(finished.wait(200));
}

TEST(RootViewEpisode, TheEpisodeScreensControllerIsMadeOnceAndKept) {
    RootPlace root;
    // controllerFor makes the controller on first use and stores it in the model's controllers
    // under its folder.
    QObject* first = root.actions.controllerFor(root.folder("Pilot"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(root.actions.controllerFor(root.folder("Pilot")), first);
    EXPECT_EQ(root.model->controllers().value(root.folder("Pilot")), first);
    // An empty folder gets no controller.
    EXPECT_EQ(root.actions.controllerFor(QString()), nullptr);
}
