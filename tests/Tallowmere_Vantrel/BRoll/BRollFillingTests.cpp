// Filling the pieces an agent asked for by words: own footage first, then the
// stock service on a server on this machine; what is written to clips.json,
// what an edit made meanwhile keeps, and that the preview then shows it.
#include "../AgentEpisodeFixtures.h"
#include "../Editor/EditorEpisode.h"
#include "../HeldKeyStore.h"
#include "LoopbackHttpServer.h"

#include "BRoll/BRollFilling.h"
#include "BRoll/OwnFootage.h"
#include "Net/AddressRules.h"
#include "Pipeline/EpisodeController.h"
#include "Playback/LivePlayer.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::LoopbackHttpServer;
using test::qpath;
using Reply = LoopbackHttpServer::Reply;

// One search answer whose only video is `id`, downloaded from the same server.
std::string answer(const LoopbackHttpServer& server, int id) {
    // The one video lasts 4 s and has a single 1280x720 mp4 file whose link points back at this
    // server, so the download is answered by the test as well.
    return Json{{"videos", Json::array({Json{{"id", id},
                                             {"image", server.url("/t.jpg")},
                                             {"url", "https://stock.example/" + std::to_string(id)},
                                             {"duration", 4},
                                             {"video_files", Json::array({Json{{"file_type", "video/mp4"},
                                                                               {"link", server.url("/files/" + std::to_string(id) + ".mp4")},
                                                                               {"width", 1280},
                                                                               {"height", 720}}})}}})}}
        .dump();
}

// Answers 200 with the media file's bytes and a video/mp4 content type.
Reply videoFile(const fs::path& media) {
    Reply reply = Reply::with(200, test::readFile(media));
    reply.headers = {{"Content-Type", "video/mp4"}};
    return reply;
}

// Every piece spans 0.5 s to 3 s; a query without a file is a piece to fill, a file means it
// already has footage, and neither means there is nothing to fill.
BRoll piece(const std::string& id, std::optional<std::string> query, std::optional<std::string> file = std::nullopt) {
    BRoll item;
    item.id = id;
    item.start = 0.5;
    item.end = 3;
    item.query = std::move(query);
    item.file = std::move(file);
    return item;
}

// Fixture pairing an editor episode with a loopback server that answers as the stock service; keys
// hold the stock key unless keyring is set, and own is the folder searched for own footage.
struct Filling {
    test::EditorEpisode episode;
    LoopbackHttpServer server;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<KeyStore> keyring; // in place of `keys` when set
    fs::path own = episode.place.folder / "Own footage";

    Filling() { net::setLoopbackOnly(true); }

    // The first part creates the own-footage folder when asked and returns its path, which is why
    // a run that finds nothing still leaves the folder behind; the second gives the key store, the
    // server's /v1 base and the standard transport.
    BRollLibrary::FillingAccess access() {
        return {[this] {
                    fs::create_directories(own);
                    return qpath(own);
                },
                {keyring ? keyring : keys, QString::fromStdString(server.url("/v1")), net::standardTransport()}};
    }
    // Writes the pieces into the first clip on disk and reloads the controller, so the filling
    // reads them and not the plan loaded before.
    void setPieces(const std::vector<BRoll>& pieces) {
        ClipPlan plan = episode.stored();
        plan.clips[0].broll = pieces;
        VantrelJSON::write(plan, episode.path / "clips.json");
        episode.controller().reload();
    }
    // Runs a filling to its end; the number of pieces it filled, -1 when it never ended.
    int run() {
        // -1 marks a filling not yet ended; the callback replaces it with the count, and qWaitFor
        // turns the event loop for up to 20 s meanwhile.
        int filled = -1;
        BRollLibrary::restoreMissing(episode.controller(), access(), [&](int count) { filled = count; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return filled >= 0; }, 20000)) << "the filling never ended";
        return filled;
    }
    // Reads the first clip's pieces back from clips.json, so checks see what was written, not what
    // the controller holds.
    std::vector<BRoll> stored() const { return episode.stored().clips[0].broll; }
};

// Five pieces: b1 matches the own file night_city.mp4, b2 and b3 share one query, b4 already has a
// file and b5 has no words, so 3 are filled.
TEST(BRollFilling, OwnFootageFirstThenStockAndOnlyForPiecesWithWordsAndNoFile) {
    Filling filling;
    fs::create_directories(filling.own);
    fs::copy_file(test::media("shots.mp4"), filling.own / "night_city.mp4");
    // Two search replies are queued but only one download, since the second search finds
    // pexels-31.mp4 already in the broll folder.
    filling.keys->save("a-key-that-is-long-enough", "pexels");
    filling.server.queueJson("GET", "/v1/videos/search", 200, answer(filling.server, 31));
    filling.server.queueJson("GET", "/v1/videos/search", 200, answer(filling.server, 31));
    filling.server.queue("GET", "/files/31.mp4", videoFile(test::media("shots.mp4")));
    filling.setPieces({piece("b1", "City at night"), piece("b2", "laptop typing"), piece("b3", "laptop typing"),
                       piece("b4", "anything", "broll/mine.mov"), piece("b5", std::nullopt)});

    EXPECT_EQ(filling.run(), 3);
    const auto stored = filling.stored();
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[0].file, "broll/night_city.mp4");
    // One search each, one download: the second finds the file there and shares it.
    EXPECT_EQ(stored[1].file, "broll/pexels-31.mp4");
    EXPECT_EQ(stored[2].file, "broll/pexels-31.mp4");
    EXPECT_EQ(stored[3].file, "broll/mine.mov");
    EXPECT_EQ(stored[4].file, std::nullopt);
    // The route order shows the first stock piece's download ends before the second search is
    // sent, so pieces are handled one after another.
    EXPECT_EQ(filling.server.routes(), (std::vector<std::string>{"GET /v1/videos/search", "GET /files/31.mp4",
                                                                  "GET /v1/videos/search"}));
    // Own footage is copied into the episode's broll folder under its own name.
    EXPECT_TRUE(fs::exists(filling.episode.path / "broll" / "night_city.mp4"));
}

// No key is saved yet, so no search is sent; clips.json must stay byte for byte the same.
TEST(BRollFilling, WithoutKeyOrMatchNothingIsSentOrWritten) {
    Filling filling;
    filling.setPieces({piece("b1", "sunset beach")});
    const std::string before = test::readFile(filling.episode.path / "clips.json");

    EXPECT_EQ(filling.run(), 0);
    EXPECT_EQ(test::readFile(filling.episode.path / "clips.json"), before);
    EXPECT_TRUE(filling.server.requests().empty());
    EXPECT_TRUE(fs::is_directory(filling.own)); // asked for, so made

    // Every stock failure leaves the piece for the next filling, silently.
    filling.keys->save("a-key-that-is-long-enough", "pexels");
    // Three failures in turn, one per run: a 401, an empty result, and a match whose download
    // answers 404; each run fills 0 pieces.
    filling.server.queueJson("GET", "/v1/videos/search", 401, "{}");
    filling.server.queueJson("GET", "/v1/videos/search", 200, R"({"videos":[]})");
    filling.server.queueJson("GET", "/v1/videos/search", 200, answer(filling.server, 8));
    filling.server.queue("GET", "/files/8.mp4", Reply::with(404, "gone"));
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(filling.run(), 0) << attempt;
    EXPECT_EQ(test::readFile(filling.episode.path / "clips.json"), before);
    // The failed download leaves no file under the name it would have had.
    EXPECT_FALSE(fs::exists(filling.episode.path / "broll" / "pexels-8.mp4"));
}

TEST(BRollFilling, TheKeyringIsAskedAwayFromTheInterfaceThread) {
    Filling filling;
    auto held = std::make_shared<test::HeldKeyStore>();
    held->keys.save("a-key-that-is-long-enough", "pexels");
    // Held, the store blocks each key read until released; the Release guard releases it at scope
    // end even when an ASSERT returns early, so no blocked reader is left behind.
    held->hold();
    struct Release {
        std::shared_ptr<test::HeldKeyStore> store;
        ~Release() { store->release(); }
    } release{held};
    filling.keyring = held;
    filling.server.queueJson("GET", "/v1/videos/search", 200, answer(filling.server, 12));
    filling.server.queue("GET", "/files/12.mp4", videoFile(test::media("shots.mp4")));
    filling.setPieces({piece("b1", "harbour at dawn")});

    int filled = -1;
    BRollLibrary::restoreMissing(filling.episode.controller(), filling.access(), [&](int count) { filled = count; });
    // A reader blocked in the store while filled is still -1 shows the key is read on another
    // thread, since qWaitFor can only see it if the interface thread's loop keeps turning.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->waiting() > 0; }, 5000));
    EXPECT_EQ(filled, -1);
    held->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filled >= 0; }, 20000));
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(filling.stored()[0].file, "broll/pexels-12.mp4");
    EXPECT_FALSE(held->calledOnInterfaceThread());
}

TEST(BRollFilling, AnEditMadeWhileItWaitsIsKept) {
    Filling filling;
    filling.keys->save("a-key-that-is-long-enough", "pexels");
    Reply slow = Reply::with(200, answer(filling.server, 12));
    slow.headers = {{"Content-Type", "application/json"}};
    // The search reply is delayed 800 ms so the edit below lands between the request and the
    // write.
    slow.delay = std::chrono::milliseconds(800);
    filling.server.queue("GET", "/v1/videos/search", slow);
    filling.server.queue("GET", "/files/12.mp4", videoFile(test::media("shots.mp4")));
    filling.setPieces({piece("b1", "ocean waves")});

    int filled = -1;
    BRollLibrary::restoreMissing(filling.episode.controller(), filling.access(), [&](int count) { filled = count; });
    // The edit starts only once the search request has reached the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !filling.server.requests().empty(); }, 5000));
    // Meanwhile the clip is retitled and gets a piece of its own.
    Clip edited = *filling.episode.controller().plan().clip("c01");
    edited.title = "Edited meanwhile";
    edited.broll.push_back(piece("b2", std::nullopt, "broll/other.mov"));
    ASSERT_TRUE(filling.episode.controller().save(edited));

    ASSERT_TRUE(QTest::qWaitFor([&] { return filled >= 0; }, 20000));
    EXPECT_EQ(filled, 1);
    // The filling merges its file into the clip as stored now, so the new title and piece b2
    // survive beside the filled b1.
    const Clip stored = *filling.episode.stored().clip("c01");
    EXPECT_EQ(stored.title, "Edited meanwhile");
    ASSERT_EQ(stored.broll.size(), 2u);
    EXPECT_EQ(stored.broll[0].file, "broll/pexels-12.mp4");
    EXPECT_EQ(stored.broll[1].file, "broll/other.mov");
}

TEST(BRollFilling, APieceFilledFromTheStubShowsInTheNextComposedFrame) {
    Filling filling;
    filling.keys->save("a-key-that-is-long-enough", "pexels");
    filling.server.queueJson("GET", "/v1/videos/search", 200, answer(filling.server, 5));
    filling.server.queue("GET", "/files/5.mp4", videoFile(test::media("shots.mp4")));
    filling.setPieces({piece("b1", "crowd cheering")});

    auto stack = filling.episode.open();
    ASSERT_NE(stack->player(), nullptr);
    // The next frame the preview composes at 1 s into the clip.
    const auto frameNow = [&] {
        LivePlayer* shown = stack->player();
        shown->seek(1.0);
        quint64 serial = 0;
        shown->frame(&serial);
        shown->refresh();
        quint64 now = 0;
        const bool drawn = QTest::qWaitFor(
            [&] {
                shown->frame(&now);
                return now > serial;
            },
            10000);
        return drawn ? shown->frame() : QImage();
    };
    const QImage before = frameNow();
    ASSERT_FALSE(before.isNull());

    EXPECT_EQ(filling.run(), 1);
    ASSERT_EQ(filling.stored()[0].file, "broll/pexels-5.mp4");
    // The editor follows the documents as the editor screen does.
    stack->session()->rebuildIfChanged();
    // New footage is composed off the interface thread; the old player goes when it lands.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack->preview().building(); }, 20000));
    // Counts differing pixels on every second row and column, a quarter of all pixels; a frame of
    // another size counts as 0.
    const auto differing = [&](const QImage& frame) {
        if (frame.size() != before.size()) return 0;
        int count = 0;
        for (int y = 0; y < frame.height(); y += 2)
            for (int x = 0; x < frame.width(); x += 2)
                if (frame.pixel(x, y) != before.pixel(x, y)) ++count;
        return count;
    };
    // The footage's decoder may join a frame or two late.
    QImage after;
    // A sixteenth of all pixels, a quarter of those sampled: for 1280x720 that is 57600 of the
    // 230400 sampled.
    const int wanted = before.width() * before.height() / 16;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            after = frameNow();
            return differing(after) > wanted;
        },
        10000));
    // Both frames are saved to the bin folder whether or not the check passed.
    before.save(qpath(test::binFolder() / "broll-filling-before.png"));
    after.save(qpath(test::binFolder() / "broll-filling-after.png"));
}

TEST(BRollFilling, AnAgentRunThatEndsWellFillsThePiecesItAskedFor) {
    test::AgentWorld world;
    test::ModelPlace place;
    const fs::path path = place.root() / "Talk";
    auto record = test::projectRecord("Talk", {{"transcribe", "done"}, {"plan", "done"}});
    record["plan"]["min_length"] = 5;
    record["plan"]["max_length"] = 20;
    test::writeJson(path / "project.json", record);
    VantrelJSON::write(test::timedTranscript(40), path / "transcript.json");
    test::writeFile(path / "copy.json", R"({"version": 1, "episode": {"titles": ["A title"]}, "clips": []})");
    const fs::path own = place.folder / "Own";
    fs::create_directories(own);
    fs::copy_file(test::media("shots.mp4"), own / "ocean_waves.mp4");
    // The brollFolder setting points at a folder holding ocean_waves.mp4, so the agent's piece is
    // filled from own footage with no key at all.
    place.settings->setValue("brollFolder", qpath(own));

    ClipPlan plan;
    plan.preset = "bold";
    Clip clip;
    clip.id = "c01";
    clip.start = 1;
    clip.end = 9.5;
    clip.hook = "First hook";
    // The plan the agent's run writes asks for ocean footage from 2 s to 4 s, with words but no
    // file.
    BRoll asked = piece("b1", "Ocean waves at dawn");
    asked.start = 2;
    asked.end = 4;
    clip.broll = {asked};
    plan.clips = {clip};
    world.givesRun(1, {test::initEvent("S"), test::resultEvent("S", "Added footage.")}, VantrelJSON::encode(plan));

    auto model = place.makeModel();
    model->setPipelineEffects(world.effects());
    EpisodeController& open = *model->controller(qpath(path));
    // The change is requested only after the transcript has been read.
    ASSERT_TRUE(test::waitFor([&] { return !open.isReadingTranscript(); }));
    open.requestChange(QStringLiteral("add some ocean footage"), QStringLiteral("c01"));
    // Polls clips.json until c01's first piece has a file; a read that throws counts as not yet
    // filled.
    const auto filled = [&] {
        try {
            const auto stored = VantrelJSON::read<ClipPlan>(path / "clips.json").clip("c01");
            return stored && !stored->broll.empty() && stored->broll[0].file.has_value();
        } catch (const std::exception&) {
            return false; // not written yet
        }
    };
    ASSERT_TRUE(test::waitFor(filled, 20000));
    EXPECT_EQ(VantrelJSON::read<ClipPlan>(path / "clips.json").clip("c01")->broll[0].file,
              "broll/ocean_waves.mp4");
    EXPECT_TRUE(fs::exists(path / "broll" / "ocean_waves.mp4"));
}

// hasMissing is true only once some piece has words and no file; a file or no words both count as
// not missing.
TEST(BRollFilling, HasMissingAndApplyFilesTouchOnlyPiecesStillWithoutFootage) {
    ClipPlan plan;
    plan.clips.resize(2);
    plan.clips[1].broll = {piece("a", "words", "broll/x.mp4"), piece("b", std::nullopt)};
    EXPECT_FALSE(BRollLibrary::hasMissing(plan));
    plan.clips[1].broll.push_back(piece("c", "words"));
    EXPECT_TRUE(BRollLibrary::hasMissing(plan));

    Clip clip = plan.clips[1];
    const std::map<std::string, QString> files{{"a", "broll/new.mp4"}, {"b", "broll/new.mp4"}, {"c", "broll/c.mp4"},
                                               {"gone", "broll/g.mp4"}};
    // a keeps its file, b has no words, c is filled and the unknown id gone is ignored, so the
    // first call reports a change and the second, with nothing left to fill, reports none.
    EXPECT_TRUE(BRollLibrary::applyFiles(clip, files));
    EXPECT_EQ(clip.broll[0].file, "broll/x.mp4");
    EXPECT_EQ(clip.broll[1].file, std::nullopt);
    EXPECT_EQ(clip.broll[2].file, "broll/c.mp4");
    EXPECT_FALSE(BRollLibrary::applyFiles(clip, files));
}

} // namespace
} // namespace vantrel
