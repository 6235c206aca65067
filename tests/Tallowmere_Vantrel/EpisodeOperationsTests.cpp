/*
 * Tests AppModel's episode operations: making new episodes through an injected importer and
 * through the core one, starting an episode again from an earlier episode's video, moving episodes
 * to the trash, and importing from web links. The Library fixture pairs a ModelPlace with a
 * FakeImporter, whose function records every ImportRequest in shared storage and throws once a
 * failure text is set. await hands the model a callback, pumps events until it fires, and returns
 * the controller or the error. The tests then read project.json back to check the episode number,
 * the show and the step states, which the importer itself does not write.
 */
#include "EpisodeFixtures.h"

#include "LinkImport/LinkImporter.h"
#include "Pipeline/EpisodeController.h"
#include "Presets/PresetStore.h"

#include <QClipboard>
#include <algorithm>
#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::ModelPlace;
using vantrel::test::qpath;
using vantrel::test::writeJson;

namespace {

// Stands in for the core importer: a folder named after the title (2, 3, ...
// when taken) with a copy of the video and a fresh project record.
struct FakeImporter {
    // Held by shared pointer so the copies captured in the lambda and the tests reading the
    // requests afterwards see one vector.
    std::shared_ptr<std::vector<ImportRequest>> requests = std::make_shared<std::vector<ImportRequest>>();
    // Empty means the import succeeds; any other text is thrown, and the model passes it to the
    // caller unchanged.
    std::shared_ptr<QString> failure = std::make_shared<QString>();

    EpisodeImporter function() const {
        // The lambda captures the shared pointers by value, so it keeps working wherever the model
        // stores it.
        return [requests = requests, failure = failure](const ImportRequest& request) -> QString {
            requests->push_back(request);
            if (!failure->isEmpty()) throw std::runtime_error(failure->toStdString());
            QString folder = QDir(request.root).filePath(request.title);
            // A taken title gets " 2", then " 3" and so on, always starting from 2.
            for (int n = 2; QFileInfo::exists(folder); ++n)
                folder = QDir(request.root).filePath(request.title + " " + QString::number(n));
            const std::filesystem::path path = folder.toStdString();
            std::filesystem::create_directories(path);
            // The loop above guarantees a new folder, so the copy never meets an existing
            // source.mp4.
            std::filesystem::copy_file(request.video.toStdString(), path / "source.mp4");
            auto record = test::projectRecord(request.title.toStdString(),
                                              {{"transcribe", "pending"}, {"analyse", "pending"},
                                               {"plan", "pending"}, {"render", "pending"}, {"write", "pending"}},
                                              "2026-12-01T00:00:00Z");
            // The recorded original name is the imported file's own name.
            record["source"]["original_name"] = QFileInfo(request.video).fileName().toStdString();
            writeJson(path / "project.json", record);
            return folder;
        };
    }
};

struct Result {
    EpisodeController* controller = nullptr;
    QString error;
    bool finished = false;
};

// Runs an episode operation and waits for its answer.
Result await(const std::function<void(AppModel::EpisodeDone)>& start) {
    // The callback shares ownership of the result, so an answer arriving after await has timed out
    // still writes into live memory.
    auto result = std::make_shared<Result>();
    start([result](EpisodeController* controller, const QString& error) {
        result->controller = controller;
        result->error = error;
        result->finished = true;
    });
    // qWaitFor pumps events, so a completion posted to the event loop can be delivered while
    // waiting.
    EXPECT_TRUE(QTest::qWaitFor([&] { return result->finished; }, 5000));
    return *result;
}

nlohmann::json readJson(const std::filesystem::path& path) { return nlohmann::json::parse(test::readFile(path)); }

struct Library {
    ModelPlace place;
    FakeImporter importer;
    std::unique_ptr<AppModel> model;
    // The underscores and hyphens in this file name let the first NewEpisode test check how a
    // title is derived: they become spaces and only the first letter is capitalised.
    std::filesystem::path video = place.folder / "interview_with_jane-doe.mp4";

    Library() {
        test::writeFile(video, "not really a video");
        model = place.makeModel();
        // From here on, new episodes go through the fake importer instead of the core one.
        model->setImporter(importer.function());
    }

    void addEpisode(const std::string& name, std::optional<int> number, std::optional<std::string> show,
                    const std::string& updatedAt) {
        auto record = test::projectRecord(name, {{"transcribe", "done"}}, updatedAt);
        // The number and the show are written only when given, so an episode can also be left
        // unnumbered.
        if (number) record["episode_number"] = *number;
        if (show) record["show"] = *show;
        writeJson(place.root() / name / "project.json", record);
    }
};

} // namespace

TEST(NewEpisode, MakesTheFolderNumbersItAndOpensIt) {
    Library library;
    library.addEpisode("Older", 7, "Old show", "2026-01-01T00:00:00Z");
    library.addEpisode("Newest", 3, "The Show", "2026-02-01T00:00:00Z");
    library.addEpisode("Unnumbered", std::nullopt, std::nullopt, "2025-01-01T00:00:00Z");
    library.model->reloadEpisodes();
    // The chosen agent must reach the import request as "codex".
    library.model->setAgent(AgentKind::codex);

    const Result made = await([&](auto done) {
        library.model->newEpisode(qpath(library.video), std::nullopt, true, std::nullopt, done);
    });
    ASSERT_TRUE(made.controller) << made.error.toStdString();
    const auto& request = library.importer.requests->at(0);
    EXPECT_EQ(request.title, "Interview with jane doe");
    EXPECT_EQ(request.preset.id, "bold");
    EXPECT_EQ(request.agent, "codex");
    EXPECT_EQ(request.root, qpath(library.place.root()));

    const std::filesystem::path folder = made.controller->folder().toStdString();
    const auto record = readJson(folder / "project.json");
    // 8 is one more than the highest existing number (7), even though the most recently updated
    // episode has number 3; the unnumbered episode is ignored.
    EXPECT_EQ(record["episode_number"], 8);
    // The show is copied from the most recently updated episode, not from the one with the highest
    // number.
    EXPECT_EQ(record["show"], "The Show");
    EXPECT_TRUE(std::filesystem::exists(folder / ".awaiting-setup"));
    EXPECT_EQ(library.model->episodes().size(), 4u);
    // The new episode comes first in the list, and the model opens it and selects it.
    EXPECT_EQ(library.model->episodes().front().url, made.controller->folder());
    ASSERT_TRUE(library.model->selection());
    EXPECT_EQ(*library.model->selection(), SidebarItem::episode(made.controller->folder()));
    EXPECT_EQ(library.model->controller(made.controller->folder()), made.controller);
}

TEST(NewEpisode, TheFirstEpisodeIsNumberOneAndGivenTitlesStayAsTheyAre) {
    Library library;
    QSignalSpy selection(library.model.get(), &AppModel::selectionChanged);
    const Result first = await([&](auto done) {
        // A given title is used exactly as typed, and with false as the third argument the
        // selection is never changed.
        library.model->newEpisode(qpath(library.video), QString("IMG_1234"), false, std::nullopt, done);
    });
    ASSERT_TRUE(first.controller);
    EXPECT_EQ(readJson(first.controller->folder().toStdString() + "/project.json")["episode_number"], 1);
    EXPECT_EQ(library.importer.requests->at(0).title, "IMG_1234");
    EXPECT_EQ(selection.count(), 0);

    // The same name twice gives the same title twice: only "from this video" makes titles unique.
    const Result second = await([&](auto done) {
        library.model->newEpisode(qpath(library.video), QString("IMG_1234"), false, std::nullopt, done);
    });
    ASSERT_TRUE(second.controller);
    // Both imports kept the title as given, so the first and last episodes share one title.
    EXPECT_EQ(library.model->episodes().front().title, library.model->episodes().back().title);
}

TEST(NewEpisode, AnImporterFailureReachesTheCallerAndChangesNothing) {
    Library library;
    *library.importer.failure = "Interview.mp4 is missing.";
    const Result failed = await([&](auto done) {
        library.model->newEpisode(qpath(library.video), std::nullopt, true, std::nullopt, done);
    });
    EXPECT_EQ(failed.controller, nullptr);
    // The thrown text reaches the caller unchanged, and no episode or controller is added.
    EXPECT_EQ(failed.error, "Interview.mp4 is missing.");
    EXPECT_TRUE(library.model->episodes().empty());
    EXPECT_TRUE(library.model->controllers().isEmpty());
}

TEST(NewEpisode, TheCoreImporterMakesAWorkingEpisodeFromARealVideo) {
    ModelPlace place;
    auto model = place.makeModel();
    const Result made = await([&](auto done) {
        // No importer is injected here, so the core importer copies a real media file.
        model->newEpisode(qpath(test::media("video-30.mp4")), std::nullopt, true, std::nullopt, done);
    });
    ASSERT_TRUE(made.controller) << made.error.toStdString();
    const std::filesystem::path folder = made.controller->folder().toStdString();
    EXPECT_EQ(folder.parent_path(), place.root());
    EXPECT_TRUE(std::filesystem::exists(folder / "source.mp4"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".awaiting-setup"));
    ASSERT_EQ(model->episodes().size(), 1u);
    // The title comes from the file name: "video-30" becomes "Video 30".
    EXPECT_EQ(model->episodes().front().title, "Video 30");
    EXPECT_EQ(model->episodes().front().number, 1);
    EXPECT_EQ(model->episodes().front().status, EpisodeStatus::NotStarted);

    const Result missing = await([&](auto done) {
        model->newEpisode(qpath(place.folder / "nowhere.mp4"), std::nullopt, true, std::nullopt, done);
    });
    EXPECT_EQ(missing.controller, nullptr);
    // The error names only the missing file's name, not its full path.
    EXPECT_EQ(missing.error, "nowhere.mp4 is missing.");
    EXPECT_EQ(model->episodes().size(), 1u);

    // A second import of one video lands beside the first, and no staging
    // folder is left behind by either import.
    const Result again = await([&](auto done) {
        model->newEpisode(qpath(test::media("video-30.mp4")), std::nullopt, true, std::nullopt, done);
    });
    ASSERT_TRUE(again.controller) << again.error.toStdString();
    EXPECT_EQ(std::filesystem::path(again.controller->folder().toStdString()).filename(), "Video 30 2");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(place.root()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the two episode folders remain, so neither import left an .importing- staging folder in
    // the root.
    EXPECT_EQ(names, (std::vector<std::string>{"Video 30", "Video 30 2"}));
    // Both imports have finished, so the count of running imports is back to zero.
    EXPECT_EQ(model->importsRunning(), 0);
}

TEST(NewEpisode, AnInterruptedImportIsClearedAtTheNextLaunchOnly) {
    ModelPlace place;
    // What quitting in the middle of a copy leaves: a staging folder with part of a video.
    test::writeFile(place.root() / ".importing-1234" / "Talk" / "source.mp4", "half a vid");
    test::writeFile(place.root() / ".importing-notes.txt", "a file, not a staging folder");
    test::writeFile(place.root() / "Kept" / ".importing-inside" / "x", "deeper: not ours to remove");
    auto model = place.makeModel();
    // Making the model clears .importing- folders directly in the root, but not a file with that
    // prefix or a folder of that name further down.
    EXPECT_FALSE(std::filesystem::exists(place.root() / ".importing-1234"));
    EXPECT_TRUE(std::filesystem::exists(place.root() / ".importing-notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(place.root() / "Kept" / ".importing-inside" / "x"));

    // While running, a rescan never touches a staging folder being filled.
    test::writeFile(place.root() / ".importing-5678" / "Now" / "source.mp4", "copying");
    // A rescan while the app is running leaves staging folders alone.
    model->reloadEpisodes();
    EXPECT_TRUE(std::filesystem::exists(place.root() / ".importing-5678" / "Now" / "source.mp4"));
}

TEST(NewEpisode, ImportsRunningCountsCopiesInFlight) {
    Library library;
    QSignalSpy changed(library.model.get(), &AppModel::importsRunningChanged);
    auto result = std::make_shared<Result>();
    library.model->newEpisode(qpath(library.video), std::nullopt, true, std::nullopt,
                              [result](EpisodeController* controller, const QString&) {
                                  result->controller = controller;
                                  result->finished = true;
                              });
    // The count is already 1 when newEpisode returns, so the copy runs after the call has
    // returned.
    EXPECT_EQ(library.model->importsRunning(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result->finished; }, 5000));
    EXPECT_EQ(library.model->importsRunning(), 0);
    // Two signals: one when the import starts and one when it ends.
    EXPECT_EQ(changed.count(), 2);
}

TEST(NewEpisodeFromSameVideo, CopiesTranscriptAnalysisAndTheirStepStates) {
    Library library;
    const auto earlier = library.place.root() / "Talk";
    // The earlier episode's transcribe step is done with a message, its analyse step failed and
    // its plan step done; only the first two should carry over.
    auto record = test::projectRecord("Talk", {{"transcribe", "done"}, {"analyse", "failed"}, {"plan", "done"}});
    record["episode_number"] = 5;
    record["source"]["original_name"] = "Talk (raw).mov";
    record["steps"]["transcribe"]["message"] = "took a while";
    writeJson(earlier / "project.json", record);
    test::writeFile(earlier / "source.mp4", "video bytes");
    test::writeFile(earlier / "transcript.json", "{\"words\": []}");
    test::writeFile(earlier / "transcript.txt", "hello");
    test::writeFile(earlier / "thumbnail" / "thumbnail.png", "png");
    // "Talk 2" already exists, so the new episode must be named "Talk 3".
    writeJson(library.place.root() / "Talk 2" / "project.json", test::projectRecord("Talk 2", {}));
    library.model->reloadEpisodes();

    const Result made = await([&](auto done) { library.model->newEpisodeFromSameVideo(qpath(earlier), done); });
    ASSERT_TRUE(made.controller) << made.error.toStdString();
    EXPECT_EQ(library.importer.requests->at(0).title, "Talk 3");
    // The video imported is the earlier episode's own source.mp4.
    EXPECT_EQ(library.importer.requests->at(0).video, qpath(earlier / "source.mp4"));

    const std::filesystem::path folder = made.controller->folder().toStdString();
    const auto copied = readJson(folder / "project.json");
    // The episode number and original name are copied, not renumbered.
    EXPECT_EQ(copied["episode_number"], 5);
    EXPECT_EQ(copied["source"]["original_name"], "Talk (raw).mov");
    EXPECT_EQ(copied["steps"]["transcribe"], record["steps"]["transcribe"]);
    EXPECT_EQ(copied["steps"]["analyse"], record["steps"]["analyse"]);
    // The plan step keeps the pending state the importer wrote.
    EXPECT_EQ(copied["steps"]["plan"]["phase"], "pending");
    EXPECT_EQ(test::readFile(folder / "transcript.txt"), "hello");
    EXPECT_EQ(test::readFile(folder / "thumbnail" / "thumbnail.png"), "png");
    // The earlier episode has no analysis.json, so none appears in the copy.
    EXPECT_FALSE(std::filesystem::exists(folder / "analysis.json"));
    EXPECT_EQ(*library.model->selection(), SidebarItem::episode(made.controller->folder()));
}

TEST(NewEpisodeFromSameVideo, FailuresBecomeTheEpisodeProblem) {
    Library library;
    const Result missing =
        await([&](auto done) { library.model->newEpisodeFromSameVideo(qpath(library.place.root() / "Gone"), done); });
    EXPECT_EQ(missing.controller, nullptr);
    ASSERT_TRUE(library.model->episodeProblem());
    EXPECT_TRUE(library.model->episodeProblem()->startsWith("Couldn't start a new episode from this video: "));
    EXPECT_TRUE(library.importer.requests->empty());

    // A source name that leads out of the folder is refused before anything is made.
    library.model->setEpisodeProblem(std::nullopt);
    auto record = test::projectRecord("Sneaky", {});
    // The record's source path climbs out of the episode folder.
    record["source"]["file"] = "../../secret.key";
    writeJson(library.place.root() / "Sneaky" / "project.json", record);
    const Result refused =
        await([&](auto done) { library.model->newEpisodeFromSameVideo(qpath(library.place.root() / "Sneaky"), done); });
    EXPECT_EQ(refused.controller, nullptr);
    EXPECT_TRUE(library.model->episodeProblemText().startsWith("Couldn't start a new episode from this video: "));
    EXPECT_TRUE(library.importer.requests->empty());
}

TEST(DeleteEpisode, MovesTheFolderToTheTrashAndFallsBackToTheLibrary) {
    // The trash lives under the data folder: keep it inside the test's folder.
    Library library;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // The variable is set by hand here; the test restores it at the end instead of using
    // TrashPlace.
    qputenv("XDG_DATA_HOME", qpath(library.place.folder / "data").toUtf8());

    library.addEpisode("Keep", 1, std::nullopt, "2026-01-01T00:00:00Z");
    library.addEpisode("Drop", 2, std::nullopt, "2026-01-02T00:00:00Z");
    library.model->reloadEpisodes();
    const QString drop = qpath(library.place.root() / "Drop");
    const QString keep = qpath(library.place.root() / "Keep");
    EpisodeController* open = library.model->controller(drop);
    // Deleting an episode cancels its open controller exactly once.
    QSignalSpy cancelled(open, &EpisodeController::cancelled);

    library.model->setSelection(SidebarItem::episode(keep));
    library.model->deleteEpisode(drop);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(std::filesystem::exists(library.place.root() / "Drop"));
    // The folder lands under Trash/files in the redirected data folder.
    EXPECT_TRUE(std::filesystem::exists(library.place.folder / "data" / "Trash" / "files" / "Drop" / "project.json"));
    EXPECT_EQ(library.model->episodes().size(), 1u);
    EXPECT_FALSE(library.model->controllers().contains(drop));
    EXPECT_EQ(*library.model->selection(), SidebarItem::episode(keep)); // another episode: left alone

    library.model->deleteEpisode(keep);
    // Deleting the selected episode sends the selection back to the library.
    EXPECT_EQ(*library.model->selection(), SidebarItem::library());
    EXPECT_TRUE(library.model->episodes().empty());

    // The old value is restored, or the variable removed if it was unset before.
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

TEST(DeleteEpisode, ATrashThatRefusesLeavesTheEpisodeAndSaysSo) {
    // A data folder below a plain file: no trash can be made there.
    Library library;
    test::writeFile(library.place.folder / "not-a-folder", "x");
    // TrashPlace points the data folder beneath a plain file, so no trash folder can be made, and
    // it restores the variable when the test ends.
    const test::TrashPlace trash(library.place.folder / "not-a-folder" / "data");

    library.addEpisode("Stays", 1, std::nullopt, "2026-01-01T00:00:00Z");
    library.model->reloadEpisodes();
    const QString stays = qpath(library.place.root() / "Stays");
    library.model->deleteEpisode(stays);
    // The failed move leaves the folder and the library listing as they were and sets a problem
    // text.
    EXPECT_TRUE(std::filesystem::exists(library.place.root() / "Stays" / "project.json"));
    EXPECT_EQ(library.model->episodes().size(), 1u);
    EXPECT_TRUE(library.model->episodeProblemText().contains("couldn't be moved to the Trash"))
        << library.model->episodeProblemText().toStdString();
}

TEST(ImportFromLink, PastesAWebLinkOnlyWhenTheImporterIsFree) {
    Library library;
    LinkImporter& links = *library.model->links();
    library.model->setSelection(SidebarItem::episode("/x"));
    // Surrounding spaces and the newline are trimmed, while the upper-case scheme is kept as it
    // was pasted.
    QGuiApplication::clipboard()->setText("  HTTPS://example.com/watch?v=1\n");
    library.model->importFromLink();
    // Pasting also switches the sidebar to the library.
    EXPECT_EQ(*library.model->selection(), SidebarItem::library());
    EXPECT_EQ(links.link(), "HTTPS://example.com/watch?v=1");
    // focusRequest goes up on every call, even when nothing is pasted.
    EXPECT_EQ(links.focusRequest(), 1);

    links.setLink({});
    // While a download is running, the clipboard is not pasted.
    links.setPhase(LinkImporter::Phase::downloading);
    library.model->importFromLink();
    EXPECT_EQ(links.link(), "");
    EXPECT_EQ(links.focusRequest(), 2);

    links.setPhase(LinkImporter::Phase::failed);
    // After a failure, pasting is allowed again, but this text is not a link, so the field stays
    // empty.
    QGuiApplication::clipboard()->setText("http is not a link");
    library.model->importFromLink();
    EXPECT_EQ(links.link(), "");
    EXPECT_EQ(links.focusRequest(), 3);
}

TEST(LinkImportFinished, OpensFromTheLibraryElseNotesAndNotifies) {
    Library library;
    QStringList notices;
    library.model->setLinkReadyNotice([&](const QString& title) { notices << title; });

    bool done = false;
    // The finish hook is called directly; the episode then appears after an asynchronous import.
    library.model->links()->finish()(qpath(library.video), "First download", {});
    // The hook goes through the model; wait for the episode.
    ASSERT_TRUE(QTest::qWaitFor([&] { return library.model->episodes().size() == 1; }, 5000));
    EXPECT_EQ(library.model->selection()->kind, SidebarItem::Kind::episode);
    // The episode opened from the library, so no notice is sent and no finished record is kept.
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(library.model->links()->finished());

    const auto elsewhere = SidebarItem{SidebarItem::Kind::presets, {}};
    library.model->setSelection(elsewhere);
    // With the presets page showing, the import is kept as a finished record with a notice, and
    // the selection stays where it was.
    library.model->linkImportFinished(qpath(library.video), "Second download", [&](const QString&) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(*library.model->selection(), elsewhere);
    ASSERT_TRUE(library.model->links()->finished());
    EXPECT_EQ(library.model->links()->finished()->title, "Second download");
    EXPECT_EQ(notices, QStringList{"Second download"});
}

TEST(LinkURL, TextToWebLinks) {
    // Text with no scheme gets https, http is kept, other schemes and localhost are refused, and
    // text with a space or empty text gives no link.
    const std::vector<std::pair<QString, QString>> cases{
        {"example.com/v", "https://example.com/v"},
        {"http://example.com", "http://example.com"},
        {"ftp://example.com", ""},
        {"https://localhost/v", ""},
        {"two words.com", ""},
        {"", ""},
    };
    for (const auto& [text, link] : cases) {
        const auto url = LinkImporter::linkURL(text);
        // An empty QString stands for no link, so refused text compares equal to "".
        EXPECT_EQ(url ? url->toString() : QString(), link) << text.toStdString();
    }
}
