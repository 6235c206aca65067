// The B-roll panel in the tool panel over a real episode and its editor
// stack: own videos added at the playhead, shown, retimed and removed; the
// stock key, search and download against a server on this machine; and the
// panel as it looks.
#include "../Editor/EditorEpisode.h"
#include "../HeldKeyStore.h"
#include "../ShownItems.h"
#include "LoopbackHttpServer.h"
#include "PngBytes.h"
#include "WindowInput.h"

#include "BRoll/BRollPanelModel.h"
#include "EditorScreen/LinePlayback.h"
#include "Kit/TimeLabels.h"
#include "Net/AddressRules.h"
#include "Playback/LivePlayer.h"
#include "Publishing/PublisherFactory.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::LoopbackHttpServer;
using test::qpath;
using Reply = LoopbackHttpServer::Reply;

// Drives the B-roll panel end to end through a real window. Each test builds a BRollScreen, which
// opens a real episode into a ClipEditorStack, points the folder setting at an "Own footage"
// folder and the stock base address at a loopback server, then loads a ToolPanel from a QML file
// written beside the episode. Tests act on named, shown items, mostly by clicking their centres.
// They then check clip "c01"'s stored B-roll, the panel model, the key store and the server's
// recorded requests. Stock replies are queued per path before the request that takes them, and
// searchAnswer builds the search body.
const char* brollPanelHost = R"(
import QtQuick
import Vantrel
ToolPanel {
    width: 320
    height: 1500
}
)";

// Twenty characters, so it passes the panel's key check. It is saved when a screen is built with
// withKey, and tests expect the trimmed store entry to equal it.
const QString goodKey = QStringLiteral("0123456789abcdefghij");

struct BRollScreen {
    test::EditorEpisode episode;
    LoopbackHttpServer server;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    // Read during member initialisation, before the constructor body installs the screen's own
    // store. So it holds the store that was in effect before, which the destructor puts back.
    std::shared_ptr<KeyStore> previousKeys = PublisherFactory::keyStore();
    // Declared after episode because it is built from episode.place.folder, and members initialise
    // in declaration order.
    fs::path own = episode.place.folder / "Own footage";
    std::unique_ptr<ClipEditorStack> stack;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    BRollPanelModel* model = nullptr;
    // Every folder the model asks to open is recorded here, through the opener set at the end of
    // the constructor, instead of being opened.
    std::vector<QString> opened;

    // `videos` own videos, the first one the newest; `keyring` in place of the memory store.
    explicit BRollScreen(int videos = 2, bool withKey = false, std::shared_ptr<KeyStore> keyring = {}) {
        net::setLoopbackOnly(true);
        PublisherFactory::setKeyStore(keyring ? keyring : keys);
        if (withKey) keys->save(goodKey, "pexels");
        fs::create_directories(own);
        // Take N is back-dated N minutes, so take 1 is the newest and lists first. The files
        // alternate between the two sample videos, so with 13 videos take 13 is 13 minutes old.
        for (int i = 0; i < videos; ++i) {
            const fs::path file = own / ("take " + std::to_string(i + 1) + ".mp4");
            fs::copy_file(test::media(i % 2 ? "video-30.mp4" : "shots.mp4"), file);
            fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(i + 1));
        }
        // Both settings are written before episode.open(), so they are in place when the stack is
        // created.
        episode.place.settings->setValue("brollFolder", qpath(own));
        episode.place.settings->setValue("services/pexelsBase", QString::fromStdString(server.url("/v1")));
        stack = episode.open();
        stack->session()->setTool(EditorTool::broll);
        test::writeFile(episode.place.folder / "PanelHost.qml", brollPanelHost);
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(320, 1500);
        // The QML root gets the session, controller, line playback and stack as initial
        // properties, so they are set before its bindings first run.
        view->setInitialProperties({{"session", QVariant::fromValue<QObject*>(stack->session())},
                                    {"controller", QVariant::fromValue<QObject*>(&episode.controller())},
                                    {"playback", QVariant::fromValue<QObject*>(stack->line())},
                                    {"stack", QVariant::fromValue<QObject*>(stack.get())}});
        view->setSource(QUrl::fromLocalFile(qpath(episode.place.folder / "PanelHost.qml")));
        // On a load error the first error is reported and construction stops with model still
        // null. Each test's ASSERT_NE on model then ends that test.
        if (view->status() != QQuickView::Ready) {
            ADD_FAILURE() << view->errors().value(0).toString().toStdString();
            return;
        }
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QTest::qWait(20);
        // The model is reached only through the panel item's "model" property. If the panel isn't
        // found, model stays null.
        if (QQuickItem* root = panel()) model = root->property("model").value<BRollPanelModel*>();
        EXPECT_NE(model, nullptr);
        if (model) model->setFolderOpener([this](const QString& folder) { opened.push_back(folder); });
    }
    ~BRollScreen() {
        // The view goes first because it holds pointers to the stack's session and line;
        // destroying the stack first would leave QML bound to freed objects.
        view.reset();
        stack.reset();
        PublisherFactory::setKeyStore(previousKeys);
        QTest::qWait(10);
    }
    ClipSession& session() const { return *stack->session(); }
    QQuickItem* panel() const { return view->rootObject()->findChild<QQuickItem*>("brollPanel"); }
    // Returns the first item with that name that test::shownItems reports, or null when none is
    // shown.
    QQuickItem* item(const QString& name) const {
        const auto shown = test::shownItems(view->rootObject(), name);
        return shown.empty() ? nullptr : shown.front();
    }
    std::vector<QQuickItem*> items(const QString& name) const { return test::shownItems(view->rootObject(), name); }
    QString text(const QString& name) const {
        QQuickItem* found = item(name);
        // "<not shown>" lets tests assert that a message or label is absent by comparing text.
        return found ? found->property("text").toString() : QStringLiteral("<not shown>");
    }
    void click(const QString& name) {
        QQuickItem* target = item(name);
        // An ASSERT inside this void helper only returns from click. The calling test goes on and
        // relies on its own later checks failing.
        ASSERT_NE(target, nullptr) << name.toStdString();
        // A tile that just appeared is laid out on the next frame.
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->width() > 0; }, 2000)) << name.toStdString();
        // The item's centre is mapped into scene coordinates because QTest clicks at window
        // positions.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTest::qWait(20);
    }
    std::vector<BRoll> stored() const { return episode.stored().clip("c01")->broll; }
    // Moves the playhead to an output time and waits until the session has it.
    void playheadAt(double seconds) {
        stack->player()->seek(seconds);
        // Within 0.02 s counts as reached; after five seconds the check fails but the test
        // continues.
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(session().time() - seconds) < 0.02; }, 5000))
            << "the playhead did not reach " << seconds;
    }
    void grab(const std::string& name) {
        // The 50 ms pause lets the latest changes paint before the window is grabbed into the test
        // bin folder.
        QTest::qWait(50);
        const QImage image = view->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(qpath(test::binFolder() / name)));
    }
};

// Each (id, seconds) pair becomes one video whose thumbnail and file links point at the loopback
// server, with maker "Maker <id>" and one 1080 by 1920 mp4. For example, {101, 12} links
// /thumbs/101.png and /files/101.mp4, and the panel shows it as "12 s".
std::string searchAnswer(const LoopbackHttpServer& server, const std::vector<std::pair<int, int>>& videos) {
    Json list = Json::array();
    for (const auto& [id, seconds] : videos)
        list.push_back(Json{{"id", id},
                            {"image", server.url("/thumbs/" + std::to_string(id) + ".png")},
                            {"url", "https://stock.example/" + std::to_string(id)},
                            {"duration", seconds},
                            {"user", {{"name", "Maker " + std::to_string(id)}}},
                            {"video_files", Json::array({Json{{"file_type", "video/mp4"},
                                                              {"link", server.url("/files/" + std::to_string(id) + ".mp4")},
                                                              {"width", 1080},
                                                              {"height", 1920}}})}});
    return Json{{"videos", list}}.dump();
}

TEST(BRollPanelView, OwnVideosAreAddedAtThePlayheadThenShownRetimedAndRemoved) {
    // Thirteen videos are created, one more than the panel lists, so ownTile_12 must be missing.
    BRollScreen screen(13);
    ASSERT_NE(screen.model, nullptr);
    EXPECT_EQ(screen.item("section_broll.clip"), nullptr);
    EXPECT_EQ(screen.item("section_broll.show"), nullptr);
    EXPECT_EQ(screen.items("ownTile_0").size(), 1u);
    EXPECT_NE(screen.item("ownTile_11"), nullptr);
    EXPECT_EQ(screen.item("ownTile_12"), nullptr); // the 12 newest only
    screen.grab("panel-broll-empty.png");

    screen.playheadAt(0.5);
    // Read as source time because the stored start is compared in source time.
    const double playhead = screen.session().sourceTime();
    screen.click("ownTile_0");
    auto stored = screen.stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].file, "broll/take 1.mp4");
    EXPECT_EQ(stored[0].mode, BRoll::Mode::fill);
    EXPECT_NEAR(stored[0].start, playhead, 1e-6);
    EXPECT_TRUE(fs::exists(screen.episode.path / "broll" / "take 1.mp4"));
    QTest::qWait(100);
    EXPECT_EQ(screen.text("sectionNote"), "1");
    EXPECT_EQ(screen.text("brollCardTitle"), "take 1.mp4");
    // The card label shows the piece's span mapped to output times, followed by "Full" for fill
    // mode.
    const auto output = screen.session().cuts()->outputSpan(stored[0].span());
    ASSERT_TRUE(output);
    EXPECT_EQ(screen.text("brollCardTime"),
              durationLabel(output->start) + " to " + durationLabel(output->end) + " \u00B7 Full");
    ASSERT_NE(screen.item("section_broll.show"), nullptr); // the new piece is selected
    screen.grab("panel-broll-piece.png");

    QQuickItem* mode = screen.item("brollMode");
    ASSERT_NE(mode, nullptr);
    // Calls "selected" on the mode control with "pip", as a choice in that control would, then
    // checks the stored mode changed.
    ASSERT_TRUE(QMetaObject::invokeMethod(mode, "selected", Q_ARG(QVariant, QVariant(QStringLiteral("pip")))));
    EXPECT_EQ(screen.stored()[0].mode, BRoll::Mode::pip);

    // Start here past the end's half second: exactly half a second before the end.
    const double end = screen.stored()[0].end;
    // At 2.45 s the playhead is within half a second of the end or past it, so the start lands at
    // exactly end minus 0.5.
    screen.playheadAt(2.45);
    screen.click("brollStartHere");
    EXPECT_DOUBLE_EQ(screen.stored()[0].start, end - 0.5);
    // And back at an earlier playhead: the playhead itself.
    screen.playheadAt(0.2);
    screen.click("brollStartHere");
    EXPECT_NEAR(screen.stored()[0].start, screen.session().sourceTime(), 1e-6);
    const double start = screen.stored()[0].start;
    // End here before the start's half second: exactly half a second after the start.
    screen.playheadAt(0.0);
    // Playhead 0.0 lies before the start, so the end is held at start plus 0.5 rather than moving
    // to the playhead.
    screen.click("brollEndHere");
    EXPECT_DOUBLE_EQ(screen.stored()[0].end, start + 0.5);

    // A tap selects and moves the playhead inside the piece.
    screen.session().setSelection(EditorSelection::none());
    QTest::qWait(50);
    EXPECT_EQ(screen.item("section_broll.show"), nullptr);
    screen.click(QStringLiteral("brollCard_") + QString::fromStdString(screen.stored()[0].id));
    EXPECT_EQ(screen.session().selection(), EditorSelection::broll(screen.stored()[0].id));

    screen.click("brollRemove");
    EXPECT_TRUE(screen.stored().empty());
    QTest::qWait(50);
    EXPECT_EQ(screen.item("section_broll.clip"), nullptr);
    EXPECT_EQ(screen.item("section_broll.show"), nullptr);
    // Undo brings back the removed piece, giving one stored entry again.
    screen.session().undo();
    EXPECT_EQ(screen.stored().size(), 1u);

    screen.click("brollOpenFolder");
    EXPECT_EQ(screen.opened, std::vector<QString>{qpath(screen.own)});
}

TEST(BRollPanelView, AFileThatCanNotBeAddedSaysWhyAndRefreshShowsNewVideos) {
    // With no videos the empty-folder note shows. The missing file below must produce an error
    // message and add nothing.
    BRollScreen screen(0);
    ASSERT_NE(screen.model, nullptr);
    EXPECT_EQ(screen.text("ownEmpty"), "Put videos in that folder and they show up here.");
    screen.model->addFile(QUrl::fromLocalFile(qpath(screen.own / "vanished.mov")));
    QTest::qWait(20);
    EXPECT_TRUE(screen.text("brollMessage").startsWith("That file couldn't be added: ")) << screen.text("brollMessage").toStdString();
    EXPECT_TRUE(screen.stored().empty());

    fs::copy_file(test::media("shots.mp4"), screen.own / "new one.mov");
    // The listing is not rescanned on its own; the new file shows only after the refresh click.
    EXPECT_EQ(screen.item("ownTile_0"), nullptr); // only on refresh
    screen.click("brollRefresh");
    EXPECT_NE(screen.item("ownTile_0"), nullptr);
    screen.click("ownTile_0");
    EXPECT_EQ(screen.text("brollMessage"), "<not shown>"); // the message goes with a good add
    ASSERT_EQ(screen.stored().size(), 1u);
}

TEST(BRollPanelView, TheKeyIsCheckedTrimmedAndKeptOnlyInTheKeyStore) {
    BRollScreen screen(0);
    ASSERT_NE(screen.model, nullptr);
    EXPECT_EQ(screen.text("stockKeyHint"), "Free at https://www.pexels.com/api/. It stays in your keyring.");
    EXPECT_EQ(screen.item("stockSearch"), nullptr);
    const QString tooShort =
        QStringLiteral("That key looks too short. Copy it again from https://www.pexels.com/api/.");
    // The literal is split after \x07 because a following "b" would otherwise extend the hex
    // escape. The three bad keys are empty, 19 characters with padding, and one with a control
    // character. Each keeps the field as typed and stores nothing.
    for (const QString& typed : {QString(), QStringLiteral("  0123456789abcdefghi  "), QStringLiteral("0123456789\x07" "bcdefghijk")}) {
        screen.panel()->setProperty("key", typed);
        screen.click("stockSaveKey");
        EXPECT_EQ(screen.text("brollMessage"), tooShort) << typed.toStdString();
        EXPECT_EQ(screen.panel()->property("key").toString(), typed);
        EXPECT_FALSE(screen.keys->read("pexels"));
    }
    // Leading tab and space and a trailing CR LF are trimmed, so the store gets goodKey exactly.
    // The field is then cleared.
    screen.panel()->setProperty("key", QStringLiteral("\t ") + goodKey + QStringLiteral(" \r\n"));
    screen.click("stockSaveKey");
    EXPECT_EQ(screen.panel()->property("key").toString(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("stockSearch") != nullptr; }, 5000));
    EXPECT_EQ(screen.keys->read("pexels"), goodKey);
    EXPECT_EQ(screen.text("brollMessage"), "<not shown>");
    EXPECT_NE(screen.item("stockSearch"), nullptr);
    EXPECT_EQ(screen.item("stockKey"), nullptr);
    // Nothing of the key is left in the settings.
    screen.episode.place.settings->sync();
    // The key must appear only in the key store, never in settings.ini.
    EXPECT_EQ(test::readFile(screen.episode.place.folder / "settings.ini").find(goodKey.toStdString()), std::string::npos);
}

TEST(BRollPanelView, KeepsTakingInputWhileTheKeyringWaits) {
    auto held = std::make_shared<test::HeldKeyStore>();
    held->keys.save(goodKey, "pexels");
    held->hold();
    // The held store answers no reads until released, so the panel's key lookup stays pending
    // while the test types.
    BRollScreen screen(0, false, held);
    // Let go before the screen closes its key thread, whatever happens.
    struct Release {
        std::shared_ptr<test::HeldKeyStore> store;
        ~Release() { store->release(); }
    } release{held};
    ASSERT_NE(screen.model, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->waiting() > 0; }, 5000));

    // Until the keyring answers the panel offers the key field, and it takes typing.
    QQuickItem* field = screen.item("stockKey");
    ASSERT_NE(field, nullptr);
    test::hands::click(screen.view.get(), field);
    test::hands::type(screen.view.get(), "typed meanwhile");
    EXPECT_EQ(screen.panel()->property("key").toString(), "typed meanwhile");
    EXPECT_GT(held->waiting(), 0);

    held->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("stockSearch") != nullptr; }, 5000));
    EXPECT_EQ(screen.item("stockKey"), nullptr);
    // Reads must have been made away from the interface thread, which is why typing kept working
    // while the store waited.
    EXPECT_FALSE(held->calledOnInterfaceThread());
}

TEST(BRollPanelView, StockResultsAreSearchedShownAndDownloadedAtThePlayhead) {
    BRollScreen screen(0, true);
    ASSERT_NE(screen.model, nullptr);
    QImage thumb(160, 100, QImage::Format_RGB32);
    thumb.fill(QColor(0x3A, 0x7B, 0xD5));
    const std::string png = test::pngBytes(thumb);
    // Two search replies are queued in order: the first, with 101 (12 s) and 102 (7 s), serves the
    // first search, and the 429 serves the second.
    screen.server.queueJson("GET", "/v1/videos/search", 200, searchAnswer(screen.server, {{101, 12}, {102, 7}}));
    screen.server.queueJson("GET", "/v1/videos/search", 429, "{}");
    for (const int id : {101, 102}) {
        Reply picture = Reply::with(200, png);
        picture.headers = {{"Content-Type", "image/png"}};
        screen.server.queue("GET", "/thumbs/" + std::to_string(id) + ".png", picture);
    }

    // An empty query does nothing at all.
    screen.model->search(QString());
    // No request is sent and searching stays false, so the server log is still empty.
    EXPECT_FALSE(screen.model->searching());
    EXPECT_TRUE(screen.server.requests().empty());

    screen.panel()->setProperty("query", QStringLiteral("city at night"));
    QQuickItem* field = screen.item("stockSearch");
    ASSERT_NE(field, nullptr);
    QQuickItem* input = field->findChild<QQuickItem*>("input");
    ASSERT_NE(input, nullptr);
    test::hands::click(screen.view.get(), input);
    ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasActiveFocus(); }, 2000));
    // Return in the focused search input runs a search with the panel's "query" property.
    QTest::keyClick(screen.view.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("stockTile_102") != nullptr; }, 20000));
    // The space is encoded as %20, with 18 results per page in portrait orientation.
    EXPECT_EQ(screen.server.requests()[0].query, "query=city%20at%20night&per_page=18&orientation=portrait");
    EXPECT_EQ(screen.item("stockSpinner"), nullptr);
    const QVariantList results = screen.model->results();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].toMap()["chip"].toString(), "12 s");
    EXPECT_EQ(results[0].toMap()["tooltip"].toString(),
              "Maker 101 on Pexels. Click to download and add at the playhead.");
    QTest::qWait(300); // the thumbnails arrive
    screen.grab("panel-broll-stock.png");

    // A failed search keeps the earlier results.
    screen.model->search(QStringLiteral("laptop typing"));
    // The 429 reply fails this search, and the earlier tiles stay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.model->searching(); }, 20000));
    EXPECT_EQ(screen.text("brollMessage"), "The search didn't work: HTTP 429");
    EXPECT_NE(screen.item("stockTile_101"), nullptr);

    // A download that fails says so; one that works adds the piece at the playhead.
    screen.server.queue("GET", "/files/102.mp4", Reply::with(404, "gone"));
    screen.click("stockTile_102");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.text("brollMessage").startsWith("The download stopped: "); }, 20000));
    EXPECT_EQ(screen.text("brollMessage"), "The download stopped: The server answered HTTP 404.");
    EXPECT_TRUE(screen.stored().empty());

    Reply file = Reply::with(200, test::readFile(test::media("shots.mp4")));
    file.headers = {{"Content-Type", "video/mp4"}};
    // The 300 ms delay keeps the download running long enough for "Downloading…" to be checked.
    file.delay = std::chrono::milliseconds(300);
    screen.server.queue("GET", "/files/101.mp4", file);
    // The tile's press was shown above; this one goes to the same action directly.
    screen.model->download(0);
    EXPECT_EQ(screen.text("brollMessage"), "Downloading\u2026");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.stored().empty(); }, 20000));
    EXPECT_EQ(screen.stored()[0].file, "broll/pexels-101.mp4");
    QTest::qWait(50);
    EXPECT_EQ(screen.text("brollMessage"), "<not shown>");
    EXPECT_EQ(screen.text("brollCardTitle"), "pexels-101.mp4");
}

TEST(BRollPanelView, APieceWithOnlyWordsIsTitledByThem) {
    BRollScreen screen(0);
    // The piece has words but no file. It is written into clips.json and the controller reloads
    // it, so the card title must come from the query.
    ClipPlan plan = screen.episode.stored();
    BRoll item;
    item.id = "b9";
    item.start = 1;
    item.end = 2;
    item.query = "city night";
    plan.clips[0].broll = {item};
    VantrelJSON::write(plan, screen.episode.path / "clips.json");
    screen.episode.controller().reload();
    QTest::qWait(100);
    EXPECT_EQ(screen.text("brollCardTitle"), "Looking for \u201Ccity night\u201D");
}

} // namespace
} // namespace vantrel
