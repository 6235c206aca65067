// The background preparation of an open episode: the clip-span pass over the
// stand-in engine (which spans run, once each, and when a failed one is tried
// again), and the loudness track measured from a real video into transcript.json.

#include "Analysis/VisualAnalysis.h"
#include "Pipeline/EpisodeController.h"
#include "PipelineFixtures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::qpath;
namespace fs = std::filesystem;

// Fixture for one prepared episode. Fields are initialised in declaration order, so `place` must
// stay first: `model` and `path` are built from it. The episode has transcribe and plan done, a
// transcript built by `timedTranscript(40)`, one clip per given span, and an analysis that covers
// only 0 to 5 s.
struct PreparedEpisode {
    test::ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    fs::path path = place.root() / "Talk";
    fs::path calls = path / "engine-calls.txt";

    explicit PreparedEpisode(const std::vector<std::pair<double, double>>& clipSpans) {
        test::writeEpisode(place.root(), "Talk", "Talk", {{"transcribe", "done"}, {"plan", "done"}});
        VantrelJSON::write(test::timedTranscript(40), path / "transcript.json");
        ClipPlan plan;
        plan.preset = "bold";
        for (const auto& [start, end] : clipSpans) {
            Clip clip;
            // Each clip is pushed before the next `nextClipID()` call; the editor test relies on
            // the first clip being "c01".
            clip.id = plan.nextClipID();
            clip.start = start;
            clip.end = end;
            clip.hook = "hook";
            plan.clips.push_back(clip);
        }
        VantrelJSON::write(plan, path / "clips.json");
        // Only 0 to 5 s counts as analysed, so a span such as 1 to 4 s is already covered and
        // needs no engine run.
        writeAnalysis(path / "analysis.json", {{0, 5}});
    }
    // Writes either the live analysis.json or analysis-after.json, which a scenario copies over
    // the live file to mimic the engine finishing a span.
    static void writeAnalysis(const fs::path& file, std::vector<TimeSpan> analysed) {
        VisualAnalysis analysis;
        analysis.analysed = std::move(analysed);
        VantrelJSON::write(analysis, file);
    }
    // Each analyse run is logged; `then` is what it does next.
    void engineDoes(const std::string& then) {
        test::writeScenario(path, "analyse", "echo \"$@\" >> \"$2/engine-calls.txt\"\n" + then);
    }
    std::vector<std::string> runs() const {
        std::vector<std::string> lines;
        // No calls file yet means no run happened, which gives an empty list rather than an error.
        std::istringstream in(fs::exists(calls) ? test::readFile(calls) : "");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    EpisodeController& open() {
        EpisodeController& opened = *model->controller(qpath(path));
        // Waits for the opening transcript read to finish, so each test starts from a loaded
        // controller.
        EXPECT_TRUE(test::waitFor([&] { return !opened.isReadingTranscript(); }));
        return opened;
    }
};

TEST(ClipSpans, OnlyUncoveredSpansRunAndASharedSpanRunsOnce) {
    // 1 to 4 s lies inside the analysed 0 to 5 s, and the two 12 to 40.5 s clips share one span,
    // so exactly one run is expected.
    PreparedEpisode episode({{1, 4}, {12.0, 40.5}, {12.0, 40.5}});
    PreparedEpisode::writeAnalysis(episode.path / "analysis-after.json", {{0, 5}, {12.0, 40.5}});
    episode.engineDoes("cp \"$2/analysis-after.json\" \"$2/analysis.json\"");
    EpisodeController& open = episode.open();
    open.analyseClipSpans();
    open.analyseClipSpans(); // while one pass goes, no second starts
    EXPECT_TRUE(open.isPreparing());
    ASSERT_TRUE(test::waitFor([&] { return !open.isPreparing(); }));
    EXPECT_EQ(episode.runs(), (std::vector<std::string>{"analyse " + episode.path.string() + " --start 12.0 --end 40.5"}));
    const auto analysed = open.visualAnalysis();
    ASSERT_TRUE(analysed);
    EXPECT_TRUE(analysed->covers({12.0, 40.5}));
    // Read again only when the file changed.
    EXPECT_EQ(open.visualAnalysis(), analysed);
    // Rewriting the file makes the next call return a different analysis than the one held above.
    PreparedEpisode::writeAnalysis(episode.path / "analysis.json", {{0, 60}});
    EXPECT_NE(open.visualAnalysis(), analysed);
    EXPECT_TRUE(open.visualAnalysis()->covers({12.0, 40.5}));

    // All covered now: a new pass runs nothing.
    open.analyseClipSpans();
    ASSERT_TRUE(test::waitFor([&] { return !open.isPreparing(); }));
    // Still the single run from the first pass.
    EXPECT_EQ(episode.runs().size(), 1u);
}

TEST(ClipSpans, ASpanThatFailsIsSetAsideUntilThePipelineStartsAgain) {
    // Both spans fail in the engine, so the first pass logs two runs.
    PreparedEpisode episode({{12.0, 40.5}, {50, 55}});
    episode.engineDoes("printf 'Error: no frames\\n' >&2; exit 1");
    EpisodeController& open = episode.open();
    open.analyseClipSpans();
    ASSERT_TRUE(test::waitFor([&] { return !open.isPreparing(); }));
    EXPECT_EQ(episode.runs().size(), 2u);
    EXPECT_FALSE(open.problem()); // preparation fails silently

    open.analyseClipSpans();
    ASSERT_TRUE(test::waitFor([&] { return !open.isPreparing(); }));
    // The failed spans are set aside, so a second pass runs nothing.
    EXPECT_EQ(episode.runs().size(), 2u);

    open.startPipeline();
    ASSERT_TRUE(test::waitFor([&] { return !open.isPipelineRunning() && !open.isPreparing(); }));
    // After `startPipeline()` both spans are tried again, giving 2 + 2 = 4 runs in plan order,
    // which is why the third line is the 12 to 40.5 s span.
    ASSERT_TRUE(test::waitFor([&] { return episode.runs().size() == 4u; }));
    EXPECT_EQ(episode.runs()[2], "analyse " + episode.path.string() + " --start 12.0 --end 40.5");
}

TEST(ClipSpans, TheClipOpenInTheEditorIsLeftToTheEditor) {
    PreparedEpisode episode({{12.0, 40.5}, {50, 55}});
    PreparedEpisode::writeAnalysis(episode.path / "analysis-after.json", {{0, 5}, {12.0, 40.5}, {50, 55}});
    episode.engineDoes("cp \"$2/analysis-after.json\" \"$2/analysis.json\"");
    EpisodeController& open = episode.open();
    // c01 is the 12 to 40.5 s clip.
    open.setEditingClip(QStringLiteral("c01"));
    open.analyseClipSpans();
    // Nothing runs for the other clips meanwhile.
    QTest::qWait(600);
    EXPECT_TRUE(episode.runs().empty());
    EXPECT_TRUE(open.isPreparing());
    open.setEditingClip(std::nullopt);
    ASSERT_TRUE(test::waitFor([&] { return !open.isPreparing(); }));
    // The one run copies in an analysis that covers both spans, so after it the 50 to 55 s span is
    // already covered and needs no run of its own.
    EXPECT_EQ(episode.runs().size(), 1u);
}

TEST(Loudness, IsMeasuredFromTheSourceIntoTheTranscriptOnce) {
    test::ModelPlace place;
    auto model = place.makeModel();
    const fs::path path = test::writeEpisode(place.root(), "Talk", "Talk");
    fs::copy_file(test::media("speech.mp4"), path / "source.mp4");
    const Transcript written = test::timedTranscript(10);
    VantrelJSON::write(written, path / "transcript.json");
    EpisodeController& open = *model->controller(qpath(path));
    ASSERT_TRUE(test::waitFor([&] { return open.transcript() && open.transcript()->loudness; }, 60000));
    const Transcript stored = VantrelJSON::read<Transcript>(path / "transcript.json");
    ASSERT_TRUE(stored.loudness);
    EXPECT_EQ(stored.loudness, open.transcript()->loudness);
    EXPECT_EQ(stored.words, written.words);
    // One level per 10 ms of the ~7 s of sound, some of it speech, some silence.
    const auto& db = stored.loudness->db;
    // At one level per 10 ms, more than 500 levels means more than 5 s of sound.
    EXPECT_GT(db.size(), 500u);
    // A spread of over 20 dB between the quietest and loudest levels shows the track holds both
    // silence and speech.
    EXPECT_LT(*std::min_element(db.begin(), db.end()), *std::max_element(db.begin(), db.end()) - 20);
    EXPECT_FALSE(open.isMeasuringLoudness());
}

} // namespace
} // namespace vantrel
