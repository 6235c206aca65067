// The library screen on hand-made episodes: order and status words, the
// empty state, search and sort, grid and list, drops, the episode menu and
// what the screen looks like.

#include "EpisodeFixtures.h"
#include "ShownItems.h"

#include "Library/CoverImage.h"
#include "Library/CoverStills.h"
#include "Library/LibraryState.h"
#include "LinkImport/LinkImporter.h"
#include "Pipeline/EpisodeController.h"

#include <QMimeData>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vantrel;
using vantrel::test::qpath;
using vantrel::test::writeJson;

namespace {

// Thin wrappers over the ShownItems helpers that look up items, or their texts, by object name
// under root.
std::vector<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) { return test::shownItems(root, name); }

std::vector<QString> texts(QQuickItem* root, const QString& name) { return test::shownTexts(root, name); }

// The library screen in a window of the main window's content size, over a
// model whose episodes root the test fills first.
struct LibraryScreen {
    // Supplies the episodes root the test writes into and builds the model over it.
    test::ModelPlace place;
    // Temporary folder that the cover-still location points into for the screen's lifetime.
    test::TemporaryFolder stills;
    // Created in show, so it only exists after the test has written its episodes.
    std::unique_ptr<AppModel> model;
    // Declared before view, so in reverse member destruction the view goes before the engine it
    // was created on.
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    // Found by object name in show; null until then.
    LibraryState* state = nullptr;
    // Folders passed to the revealer that show installs, in call order.
    std::vector<QString> revealed;

    // Points cover stills at this screen's temporary folder so each screen writes its stills into
    // its own place.
    LibraryScreen() { setCoverStillFolder(qpath(stills / "covers")); }
    // The view is destroyed first, then pending cover loads are awaited before the members, the
    // stills folder among them, are destroyed. The folder setting is cleared for later tests.
    ~LibraryScreen() {
        view.reset();
        CoverImage::waitForLoads();
        setCoverStillFolder({});
    }

    // Writes an episode folder's project.json under the episodes root; the title defaults to the
    // folder name.
    void episode(const std::string& name, const std::map<std::string, std::string>& steps,
                 const std::string& updatedAt, const std::string& title = {}) {
        writeJson(place.root() / name / "project.json",
                  test::projectRecord(title.empty() ? name : title, steps, updatedAt));
    }

    // Must run after the test's episodes are written, because the model is only made here. It
    // loads LibraryView.qml into a view sized like the main window's content, and gives appModel
    // before the source is set so the root is created with it.
    void show() {
        model = place.makeModel();
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1048, 800);
        view->setInitialProperties({{"appModel", QVariant::fromValue<QObject*>(model.get())}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/library/LibraryView.qml")));
        // An ASSERT inside this void helper only returns from show; the calling test then goes on
        // with whatever was already set up.
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The screen's LibraryState lives in the QML tree and is looked up by its object name.
        state = view->rootObject()->findChild<LibraryState*>("libraryState");
        ASSERT_NE(state, nullptr);
        // Reveal requests are recorded instead of opening the folder.
        state->setRevealer([this](const QString& folder) { revealed.push_back(folder); });
    }

    QQuickItem* root() const { return view->rootObject(); }
    // A missing item counts as not visible.
    bool visible(const char* name) const {
        const QQuickItem* item = root()->findChild<QQuickItem*>(name);
        return item && item->isVisible();
    }
    // Processes pending events and waits 50 ms so loaders and layouts catch up before a check.
    void settle() {
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }

    // Sends enter and move at one fixed point in the view and, unless drop is false, a drop there.
    // Without the drop, the drag stays over the screen until the test sends a leave. The mime data
    // stays alive across all three events, which only point at it.
    void drag(const QList<QUrl>& urls, bool drop = true) {
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint at(500, 400);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &move);
        if (!drop) return;
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &dropped);
    }
};

const std::map<std::string, std::string> allDone{
    {"transcribe", "done"}, {"analyse", "done"}, {"plan", "done"}, {"render", "done"}, {"write", "done"}};

} // namespace

// Update times order the episodes Newest, Middle, Older, Paused. Each folder's steps give one
// status: running transcription, failed plan, all done with two rendered clips, and paused plan.
TEST(LibraryView, ListsEpisodesNewestFirstWithTheirStatusWords) {
    LibraryScreen screen;
    screen.episode("Older", allDone, "2026-03-01T10:00:00Z", "Older talk");
    test::writeClips(screen.place.root() / "Older" / "clips.json", {ClipStatus::rendered, ClipStatus::rendered});
    screen.episode("Newest", {{"transcribe", "running"}}, "2026-03-05T10:00:00Z", "Newest talk");
    screen.episode("Middle", {{"transcribe", "done"}, {"plan", "failed"}}, "2026-03-03T10:00:00Z", "Middle talk");
    screen.episode("Paused", {{"transcribe", "done"}, {"plan", "paused"}}, "2026-02-01T10:00:00Z", "Paused talk");
    screen.show();

    EXPECT_TRUE(screen.visible("libraryPage"));
    EXPECT_FALSE(screen.visible("welcome"));
    EXPECT_EQ(texts(screen.root(), "title"),
              (std::vector<QString>{"Newest talk", "Middle talk", "Older talk", "Paused talk"}));
    std::vector<QString> chips;
    for (QQuickItem* chip : itemsNamed(screen.root(), "statusChip")) chips.push_back(chip->property("text").toString());
    EXPECT_EQ(chips, (std::vector<QString>{"Transcribing", "Needs attention", "Ready", "Paused"}));
    std::vector<Tone> tones;
    for (QQuickItem* chip : itemsNamed(screen.root(), "statusChip")) tones.push_back(Tone(chip->property("tone").toInt()));
    // Each chip's tone is read as an int and compared as Tone, one per status in the same order.
    EXPECT_EQ(tones, (std::vector<Tone>{Tone::Working, Tone::Error, Tone::Ready, Tone::Limit}));
    const auto details = texts(screen.root(), "detail");
    ASSERT_EQ(details.size(), 4u);
    // Index 2 is the Older card, the only one with clips.
    EXPECT_TRUE(details[2].startsWith(QString::fromUtf8("2 clips · Not scheduled · "))) << details[2].toStdString();
    // Not opened in this run: no progress bar, even while transcribing.
    EXPECT_TRUE(itemsNamed(screen.root(), "progress").empty());
    EXPECT_TRUE(screen.state->countText().startsWith(QString::fromUtf8("4 episodes · ")));

    // Three cards to a row, the fourth below the first.
    const auto cells = itemsNamed(screen.root(), "episodeCell");
    ASSERT_EQ(cells.size(), 4u);
    // At this window width the first three cells share a row and the fourth wraps to the first
    // column.
    EXPECT_EQ(cells[0]->y(), cells[2]->y());
    EXPECT_GT(cells[3]->y(), cells[0]->y());
    EXPECT_EQ(cells[3]->x(), cells[0]->x());
    // Neighbouring cells are one cell width plus a 16 px gap apart.
    EXPECT_NEAR(cells[1]->x() - cells[0]->x(), cells[0]->width() + 16, 0.5);

    // Choosing a card opens the episode.
    QTest::mouseClick(screen.view.get(), Qt::LeftButton, {}, cells[1]->mapToScene({40, 40}).toPoint());
    EXPECT_EQ(*screen.model->selection(), SidebarItem::episode(qpath(screen.place.root() / "Middle")));
}

// With no episodes at all, the welcome block wins over the no-match text whatever is typed.
TEST(LibraryView, AnEmptyLibraryWelcomesWhateverTheSearch) {
    LibraryScreen screen;
    screen.show();
    EXPECT_TRUE(screen.visible("welcome"));
    EXPECT_FALSE(screen.visible("libraryPage"));
    screen.state->setSearch("anything");
    EXPECT_TRUE(screen.visible("welcome"));
    const QQuickItem* text = screen.root()->findChild<QQuickItem*>("welcomeText");
    ASSERT_NE(text, nullptr);
    // The welcome text names the selected agent and follows setAgent.
    EXPECT_TRUE(text->property("text").toString().contains("then Claude Code picks the moments"));
    screen.model->setAgent(AgentKind::codex);
    EXPECT_TRUE(text->property("text").toString().contains("then Codex picks the moments"));

    // The page replaces the welcome block once an episode exists, and back.
    screen.episode("First", {}, "2026-03-01T10:00:00Z");
    // reloadEpisodes rescans so the page appears for the new folder; after the folder is removed,
    // a second reload brings the welcome back.
    screen.model->reloadEpisodes();
    EXPECT_FALSE(screen.visible("welcome"));
    EXPECT_TRUE(screen.visible("libraryPage"));
    std::filesystem::remove_all(screen.place.root() / "First");
    screen.model->reloadEpisodes();
    EXPECT_TRUE(screen.visible("welcome"));
}

// Search, sort and list mode are separate pieces of LibraryState, so changing one leaves the
// others, and the shown rows, as they were.
TEST(LibraryView, SearchSortAndListKeepEachOther) {
    LibraryScreen screen;
    screen.episode("a", {}, "2026-03-01T10:00:00Z", "Episode 10");
    screen.episode("b", {}, "2026-03-02T10:00:00Z", "Episode 2");
    screen.episode("c", {}, "2026-03-03T10:00:00Z", "Other");
    screen.show();

    // A new screen: grid, newest first, empty search.
    EXPECT_EQ(screen.state->sortName(), "newest");
    EXPECT_FALSE(screen.state->asList());
    EXPECT_TRUE(screen.state->search().isEmpty());

    screen.state->setSearch(" EPISODE ");
    screen.state->setSortName("title");
    EXPECT_EQ(texts(screen.root(), "title"), (std::vector<QString>{"Episode 2", "Episode 10"}));
    // The count covers all three episodes, not just the two the search leaves.
    EXPECT_TRUE(screen.state->countText().startsWith(QString::fromUtf8("3 episodes · ")));

    screen.state->setAsList(true);
    // settle lets the list load before its items are looked up.
    screen.settle();
    EXPECT_TRUE(screen.visible("episodeList"));
    EXPECT_FALSE(screen.visible("episodeGrid"));
    // The search is kept as typed, spaces and case included.
    EXPECT_EQ(screen.state->search(), " EPISODE ");
    EXPECT_EQ(texts(screen.root(), "title"), (std::vector<QString>{"Episode 2", "Episode 10"}));
    const auto rows = itemsNamed(screen.root(), "duration");
    ASSERT_EQ(rows.size(), 2u);
    // Under the title order the rows are Episode 2 then Episode 10, and each record gives a
    // 3-second duration.
    EXPECT_EQ(rows[0]->property("text").toString(), "0:03");
    // The right button leaves the row alone; the left one opens its episode.
    const QPoint onRow = rows[0]->mapToScene({-200, 5}).toPoint();
    QTest::mouseClick(screen.view.get(), Qt::RightButton, {}, onRow);
    EXPECT_EQ(*screen.model->selection(), SidebarItem::library());
    // Escape is pressed between the clicks so the left click lands on the row itself.
    QTest::keyClick(screen.view.get(), Qt::Key_Escape);
    QTest::mouseClick(screen.view.get(), Qt::LeftButton, {}, onRow);
    // The first row is Episode 2, held in folder b.
    EXPECT_EQ(*screen.model->selection(), SidebarItem::episode(qpath(screen.place.root() / "b")));

    screen.state->setSearch(" zebra ");
    EXPECT_TRUE(screen.visible("noMatch"));
    EXPECT_EQ(screen.root()->findChild<QQuickItem*>("noMatch")->property("text").toString(),
              QString::fromUtf8("No episode titles match “ zebra ”."));
}

TEST(LibraryView, AnOpenEpisodeShowsItsLiveStatus) {
    LibraryScreen screen;
    screen.episode("Open", {{"transcribe", "done"}}, "2026-03-01T10:00:00Z", "Open talk");
    screen.show();
    EXPECT_EQ(texts(screen.root(), "statusChip"), (std::vector<QString>{"Idle"}));

    const QString folder = qpath(screen.place.root() / "Open");
    // Asking the model for a controller opens the episode. A reload of its rewritten record then
    // feeds the card its live title, status, detail and a progress bar.
    EpisodeController* controller = screen.model->controller(folder);
    const auto before = itemsNamed(screen.root(), "episodeCell");
    ASSERT_EQ(before.size(), 1u);
    writeJson(screen.place.root() / "Open" / "project.json",
              test::projectRecord("Renamed", {{"transcribe", "running"}}, "2026-03-01T10:00:00Z"));
    controller->reload();
    EXPECT_EQ(texts(screen.root(), "statusChip"), (std::vector<QString>{"Transcribing"}));
    EXPECT_EQ(texts(screen.root(), "title"), (std::vector<QString>{"Renamed"}));
    EXPECT_EQ(texts(screen.root(), "detail"), (std::vector<QString>{"Transcribing on this computer"}));
    // A progress bar appears only once the controller is open and transcribing.
    EXPECT_EQ(itemsNamed(screen.root(), "progress").size(), 1u);
    // Updated in place: the card (and its loaded cover) is not made anew.
    EXPECT_EQ(itemsNamed(screen.root(), "episodeCell"), before);

    // A list row keeps the scanned title and detail; only its chip is live.
    screen.state->setAsList(true);
    screen.settle();
    EXPECT_EQ(texts(screen.root(), "title"), (std::vector<QString>{"Open talk"}));
    EXPECT_EQ(texts(screen.root(), "statusChip"), (std::vector<QString>{"Transcribing"}));
}

TEST(LibraryView, ACardFollowsTheEnginesTranscription) {
    LibraryScreen screen;
    screen.episode("Long talk", {{"transcribe", "pending"}}, "2026-03-01T10:00:00Z");
    const auto folder = screen.place.root() / "Long talk";
    // The engine records its step, reports progress, and waits to be let go.
    writeJson(folder / "running.json", test::projectRecord("Long talk", {{"transcribe", "running"}}));
    // The script's lines use $2 as the episode folder. It copies running.json over project.json,
    // writes one progress line to standard error, and loops until a go file appears, which keeps
    // the step running while the test looks.
    test::writeFile(folder / ".engine-transcribe.sh", R"(
cp "$2/running.json" "$2/project.json"
printf 'progress 0.42 Listening\n' >&2
while [ ! -e "$2/go" ]; do sleep 0.02; done
)");
    screen.show();
    EpisodeController* controller = screen.model->controller(qpath(folder));
    // The test polls the screen after startPipeline instead of waiting on a signal.
    controller->startPipeline();

    const auto progressValue = [&] {
        const auto bars = itemsNamed(screen.root(), "progress");
        // -1 marks zero or several bars, which never matches 0.42.
        return bars.size() == 1 ? bars.front()->property("value").toDouble() : -1.0;
    };
    // The 0.42 comes from the script's progress line and must reach the single bar within 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(progressValue() - 0.42) < 1e-9; }, 10000));
    // The engine's step record arrives with the watcher's next look.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return texts(screen.root(), "statusChip") == std::vector<QString>{"Transcribing"}; }, 5000));
    EXPECT_EQ(texts(screen.root(), "detail"), (std::vector<QString>{"Transcribing on this computer"}));
    // The grab is saved under the test folder and the save must succeed.
    ASSERT_TRUE(screen.view->grabWindow().save(qpath(screen.place.folder / "transcribing-card.png")));

    test::writeFile(folder / "go", "");
    // Writing go lets the script's loop end; waiting for the pipeline to stop keeps it from
    // outliving the test's folders.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isPipelineRunning(); }, 10000));
}

TEST(LibraryView, DroppedVideoBecomesAnEpisode) {
    LibraryScreen screen;
    screen.show();
    const auto videos = screen.place.folder / "drops";
    std::filesystem::create_directories(videos);
    std::filesystem::copy_file(test::media("video-30.mp4"), videos / "Weekly chat.mp4");
    std::filesystem::copy_file(test::media("video-25.mp4"), videos / "Second.mp4");

    screen.drag({QUrl::fromLocalFile(qpath(videos / "Weekly chat.mp4"))}, false);
    // A hovering drag with a file sets dropping, and a leave event clears it.
    EXPECT_TRUE(screen.state->dropping());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(screen.view.get(), &leave);
    EXPECT_FALSE(screen.state->dropping());

    // Two files: only the first is taken.
    screen.drag({QUrl::fromLocalFile(qpath(videos / "Weekly chat.mp4")), QUrl::fromLocalFile(qpath(videos / "Second.mp4"))});
    EXPECT_FALSE(screen.state->dropping());
    // The test waits up to 20 s for the first episode, then 200 ms more so a second, unwanted one
    // would have time to show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.model->episodes().empty(); }, 20000));
    QTest::qWait(200);
    ASSERT_EQ(screen.model->episodes().size(), 1u);
    // The title is the dropped file's name without its extension.
    EXPECT_EQ(screen.model->episodes().front().title, "Weekly chat");
    // The new episode is also selected.
    EXPECT_EQ(screen.model->selection()->kind, SidebarItem::Kind::episode);
    EXPECT_TRUE(screen.visible("libraryPage"));
}

TEST(LibraryView, DroppedFilesGoToTheImportActionUnchecked) {
    LibraryScreen screen;
    screen.show();
    // The root view's action, as QML hands it over.
    QJSValue list = screen.engine.newArray();
    QJSValue action = screen.engine.evaluate(QStringLiteral("(function (list) { return function (url) { list.push(url) } })"))
                          .call({list});
    ASSERT_TRUE(action.isCallable());
    screen.state->setImportAction(action);

    // A non-video file still reaches the action, and an empty drop never calls it.
    screen.drag({QUrl::fromLocalFile("/tmp/report.pdf")});
    screen.drag({});
    ASSERT_EQ(list.property("length").toInt(), 1);
    EXPECT_EQ(list.property(0).toVariant().toUrl(), QUrl::fromLocalFile("/tmp/report.pdf"));
    // drop reports false for an empty url list.
    EXPECT_FALSE(screen.state->drop({}));
}

TEST(LibraryView, DroppedLinksGoToTheLinkImporterUnlessItIsBusy) {
    LibraryScreen screen;
    screen.show();
    LinkImporter* links = screen.model->links();
    // Without link import a dropped web link is refused and changes nothing.
    links->setAvailable(false);
    links->setLink("earlier");
    EXPECT_FALSE(screen.state->drop({QUrl("https://video.example.com/watch?v=1")}));
    EXPECT_EQ(links->link(), "earlier");

    links->setAvailable(true);
    using Phase = LinkImporter::Phase;
    struct Case {
        Phase phase;
        bool taken;
    };
    // Only the idle, ready and failed phases accept a new link; the four busy phases keep the
    // earlier one.
    const std::vector<Case> cases{{Phase::idle, true},         {Phase::ready, true},        {Phase::failed, true},
                                  {Phase::lookingUp, false},   {Phase::gettingTools, false}, {Phase::downloading, false},
                                  {Phase::merging, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(links->phaseName().toStdString());
        // The link is reset before every case so a taken link can only be the dropped one.
        links->setLink("earlier");
        links->setPhase(c.phase);
        screen.drag({QUrl("https://video.example.com/watch?v=1")});
        EXPECT_EQ(links->link(), c.taken ? QString("https://video.example.com/watch?v=1") : QString("earlier"));
    }
    // No case starts an episode: dropped links only fill the importer.
    EXPECT_TRUE(screen.model->episodes().empty());
}

TEST(LibraryView, ImportButtonTurnsSecondaryWhileALinkWaits) {
    LibraryScreen screen;
    screen.show();
    QQuickItem* button = screen.root()->findChild<QQuickItem*>("importButton");
    ASSERT_NE(button, nullptr);
    // The button is secondary only in the ready phase; other phases, downloading included, leave
    // it primary.
    EXPECT_EQ(button->property("kind").toString(), "primary");
    screen.model->links()->setPhase(LinkImporter::Phase::ready);
    EXPECT_EQ(button->property("kind").toString(), "secondary");
    screen.model->links()->setPhase(LinkImporter::Phase::downloading);
    EXPECT_EQ(button->property("kind").toString(), "primary");
    // Clicking the button's centre shows the importer.
    QTest::mouseClick(screen.view.get(), Qt::LeftButton, {},
                      button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
    EXPECT_TRUE(screen.model->showImporter());
}

TEST(LibraryView, EpisodeMenuActsThroughTheModel) {
    LibraryScreen screen;
    screen.episode("Keep", allDone, "2026-03-01T10:00:00Z");
    screen.show();
    const QString folder = qpath(screen.place.root() / "Keep");

    // Finds the menu item by object name inside the single cell, keeping the last match, and
    // invokes its triggered signal the way a click would.
    auto trigger = [&](const char* name) {
        const auto items = itemsNamed(screen.root(), "episodeCell");
        ASSERT_EQ(items.size(), 1u);
        // The menu is not shown; its items are triggered as a click would.
        QObject* item = nullptr;
        for (QObject* child : items[0]->findChildren<QObject*>(name)) item = child;
        ASSERT_NE(item, nullptr) << name;
        QMetaObject::invokeMethod(item, "triggered");
    };

    // The right button opens the menu at the pointer; its last item asks to delete.
    QQuickItem* cell = itemsNamed(screen.root(), "episodeCell").front();
    const QPoint pointer = cell->mapToScene({120, 90}).toPoint();
    // The right button at 120, 90 inside the card opens its menu there.
    QTest::mouseClick(screen.view.get(), Qt::RightButton, {}, pointer);
    auto* deleteItem = cell->findChild<QQuickItem*>("deleteItem");
    ASSERT_NE(deleteItem, nullptr);
    // The popup needs turns of the event loop before its items are visible with a height, so the
    // test waits up to 2 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleteItem->isVisible() && deleteItem->height() > 0; }, 2000));
    const QPointF menuTop = cell->findChild<QQuickItem*>("openItem")->mapToScene({0, 0});
    // The menu's top item must sit within 12 px of the pointer.
    EXPECT_NEAR(menuTop.x(), pointer.x(), 12);
    EXPECT_NEAR(menuTop.y(), pointer.y(), 12);
    QTest::mouseClick(screen.view.get(), Qt::LeftButton, {},
                      deleteItem->mapToScene({deleteItem->width() / 2, deleteItem->height() / 2}).toPoint());
    // The model records which folder awaits confirmation.
    EXPECT_EQ(screen.model->confirmDelete(), folder);
    EXPECT_EQ(screen.model->selection(), SidebarItem::library()); // the click did not reach the card
    EXPECT_EQ(screen.model->episodes().size(), 1u); // only asked

    trigger("showItem");
    // Show in folder goes through the revealer installed in show.
    EXPECT_EQ(screen.revealed, (std::vector<QString>{folder}));

    trigger("openItem");
    EXPECT_EQ(*screen.model->selection(), SidebarItem::episode(folder));

    // An unreadable project.json: the problem text, no new episode.
    test::writeFile(screen.place.root() / "Keep" / "project.json", "{ damaged");
    trigger("newFromVideoItem");
    EXPECT_TRUE(screen.model->episodeProblemText().startsWith("Couldn't start a new episode from this video: "));
    screen.model->reloadEpisodes();
    // After the record is damaged, a rescan no longer lists the folder at all.
    EXPECT_TRUE(screen.model->episodes().empty());
}

TEST(LibraryView, GrabShowsCardsOnTheDarkPage) {
    LibraryScreen screen;
    // Four all-done episodes, one of them with a thumbnail image; the grab is sampled at fixed
    // spots on covers and cards.
    for (int i = 0; i < 4; ++i)
        screen.episode("Episode " + std::to_string(i), allDone, "2026-03-0" + std::to_string(i + 1) + "T10:00:00Z");
    // One card with a red thumbnail.
    QImage red(160, 90, QImage::Format_RGB32);
    red.fill(Qt::red);
    std::filesystem::create_directories(screen.place.root() / "Episode 3" / "thumbnail");
    ASSERT_TRUE(red.save(qpath(screen.place.root() / "Episode 3" / "thumbnail" / "thumbnail.png")));
    screen.show();

    const auto covers = itemsNamed(screen.root(), "cover");
    ASSERT_EQ(covers.size(), 4u);
    // Covers start in a loading kind; the grab waits up to 5 s until none is still loading.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(covers.begin(), covers.end(),
                               [](QQuickItem* c) { return c->property("kind").toString() != "loading"; });
        },
        5000));
    screen.settle();
    const QImage image = screen.view->grabWindow();
    ASSERT_FALSE(image.isNull());

    auto colourAt = [&](QQuickItem* item, QPointF local) {
        // Scene positions are scaled by the device pixel ratio, since the grab is in device
        // pixels, then floored to a pixel.
        const QPointF at = item->mapToScene(local) * image.devicePixelRatio();
        return image.pixelColor(int(std::floor(at.x())), int(std::floor(at.y())));
    };
    // Newest first: Episode 3 (red thumbnail), then plain covers (no source video here).
    EXPECT_EQ(colourAt(covers[0], {covers[0]->width() / 2, covers[0]->height() / 2}), QColor(Qt::red));
    EXPECT_EQ(colourAt(covers[1], {covers[1]->width() / 2, covers[1]->height() / 2}), QColor(0x24, 0x24, 0x2B));
    const auto cells = itemsNamed(screen.root(), "episodeCell");
    // Below the cover, away from the text: the card's surface; between cards: the page.
    EXPECT_EQ(colourAt(cells[1], {cells[1]->width() - 6, cells[1]->height() - 6}), QColor(0x14, 0x14, 0x18));
    // 8 px past the first cell's right edge is inside the 16 px gap between cards.
    EXPECT_EQ(colourAt(cells[0], {cells[0]->width() + 8, cells[0]->height() / 2}), QColor(0x09, 0x09, 0x0B));
    // The resting border.
    EXPECT_EQ(colourAt(cells[1], {0, cells[1]->height() - 20}), QColor(0x23, 0x23, 0x2A));
    EXPECT_EQ(cells[1]->mapToScene({0, 0}).x(), std::floor(cells[1]->mapToScene({0, 0}).x())); // on whole pixels
}

// Sixty episodes, more than fit on screen: every cell exists, but the test expects cards with
// covers only near the visible part.
TEST(LibraryView, TheGridBuildsCardsOnlyNearTheScreen) {
    LibraryScreen screen;
    for (int i = 0; i < 60; ++i) {
        char updated[32];
        // Hours run 0 to 23 and the day advances every 24 episodes, so episode 25 gets day 2, hour
        // 1, and every update time is distinct.
        std::snprintf(updated, sizeof updated, "2026-03-%02dT%02d:00:00Z", 1 + i / 24, i % 24);
        screen.episode("Episode " + std::to_string(i), allDone, updated);
    }
    screen.show();
    screen.settle();
    auto builtCards = [&] { return itemsNamed(screen.root(), "cover").size(); };
    ASSERT_EQ(itemsNamed(screen.root(), "episodeCell").size(), 60u);
    const std::size_t atTop = builtCards();
    EXPECT_GT(atTop, 0u);
    // At the top, fewer than 40 of the 60 cards are built.
    EXPECT_LT(atTop, 40u);

    // Scrolled to the end: the last rows are built too.
    QQuickItem* page = screen.root()->findChild<QQuickItem*>("libraryPage");
    ASSERT_NE(page, nullptr);
    // The page's contentItem is the flickable whose contentY scrolls the grid.
    QObject* flickable = page->property("contentItem").value<QObject*>();
    ASSERT_NE(flickable, nullptr);
    // Scrolling to contentHeight minus the page height brings the last row into view at the
    // bottom.
    const qreal end = flickable->property("contentHeight").toReal() - page->height();
    flickable->setProperty("contentY", end);
    screen.settle();
    EXPECT_GT(builtCards(), atTop);
    const auto cells = itemsNamed(screen.root(), "episodeCell");
    // The last cell has a built cover once it is on screen.
    EXPECT_NE(cells.back()->findChild<QQuickItem*>("cover"), nullptr);
}
