// The whole road of one episode, headless, with the real engine and the
// stand-in agent: a generated talk is imported and transcribed, analysed, set
// up, planned (a flawed plan is sent back once), saved snapped, its clip span
// analysed by the engine, thumbnail candidates and loudness made, and the copy
// written.

#include "AgentEpisodeFixtures.h"
#include "Model/ClipPlan.h"
#include "Pipeline/AgentPrompts.h"
#include "Pipeline/EpisodeController.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::qpath;
namespace fs = std::filesystem;

constexpr int slowMs = 240000; // the engine under the sanitizers

TEST(EpisodeRoad, AGeneratedTalkGoesFromImportToAValidatedPlanAnalysedSpansAndCopy) {
    const test::ScopedEnvironment engine("VANTREL_ENGINE", (test::binFolder() / "vantrel").string());
    test::AgentWorld world;
    test::ModelPlace place;
    auto model = place.makeModel();
    model->setPipelineEffects(world.effects());

    EpisodeController* open = nullptr;
    QString error;
    model->newEpisode(qpath(test::media("speech.mp4")), QStringLiteral("Talk"), false, std::nullopt,
                      [&](EpisodeController* made, const QString& failure) {
                          open = made;
                          error = failure.isEmpty() ? QStringLiteral("-") : failure;
                      });
    ASSERT_TRUE(test::waitFor([&] { return !error.isEmpty(); }, 60000));
    ASSERT_TRUE(open) << error.toStdString();
    const fs::path folder = open->folder().toStdString();

    // Transcription, then the whole-episode analysis; no planning before set-up.
    ASSERT_TRUE(test::waitFor([&] { return open->transcript() && !open->isPipelineRunning(); }, slowMs))
        << open->problemText().toStdString();
    ASSERT_FALSE(open->transcript()->words.empty());
    ASSERT_TRUE(test::waitFor([&] { return !open->isAnalysing(); }, slowMs));
    ASSERT_TRUE(fs::exists(folder / "analysis.json"));
    EXPECT_TRUE(world.calls().empty());

    // The clip spans the spoken words; the stand-in agent first forgets its
    // hook, then fixes it. The analysis is cut back so the span needs the engine.
    const auto& words = open->transcript()->words;
    auto analysis = VantrelJSON::read<VisualAnalysis>(folder / "analysis.json");
    analysis.analysed.clear();
    analysis.samples.clear();
    VantrelJSON::write(analysis, folder / "analysis.json");
    ClipPlan planned;
    planned.preset = "bold";
    Clip clip;
    clip.id = "c01";
    clip.start = words.front().start + 0.013;
    clip.end = words.back().end - 0.007;
    planned.clips.push_back(clip);
    world.givesRun(1, {test::initEvent("S1"), test::resultEvent("S1", "Wrote 1 clip.")}, VantrelJSON::encode(planned));
    planned.clips[0].hook = "The best clips";
    world.givesRun(2, {test::initEvent("S1"), test::resultEvent("S1", "Fixed the hook.")}, VantrelJSON::encode(planned));
    world.givesRun(3, {test::initEvent("W1"), test::resultEvent("W1", "Wrote the copy.")}, std::nullopt,
                   R"({"version": 1, "episode": {"titles": ["The best clips"]}, "clips": []})");

    // Set-up done: any length will do for this short talk.
    ASSERT_TRUE(open->changeProject([](ProjectInfo& info) {
        info.plan.minLength = 1;
        info.plan.maxLength = 60;
        return true;
    }));
    fs::remove(folder / ".awaiting-setup");
    open->setAwaitingSetup(false);
    open->startPipeline();

    ASSERT_TRUE(test::waitFor([&] { return open->phase(Step::write) == StepState::Phase::done; }, slowMs))
        << open->problemText().toStdString();
    ASSERT_TRUE(test::waitFor(
        [&] { return !open->isPreparing() && fs::exists(folder / "thumbnail" / "candidates.json"); }, slowMs));
    ASSERT_TRUE(test::waitFor([&] { return open->transcript()->loudness.has_value(); }, slowMs));

    const auto calls = world.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(test::argumentAfter(calls[1], "--resume"), "S1");
    EXPECT_EQ(QString::fromStdString(test::argumentAfter(calls[2], "-p")), AgentPrompts::writeCopy());
    EXPECT_TRUE(open->validatePlan().empty());
    EXPECT_FALSE(open->problem());
    EXPECT_EQ(open->phase(Step::plan), StepState::Phase::done);
    ASSERT_EQ(open->plan().clips.size(), 1u);
    // Snapped onto the words.
    EXPECT_NEAR(open->plan().clips[0].start, words.front().start, 0.001);
    EXPECT_NEAR(open->plan().clips[0].end, words.back().end, 0.001);
    EXPECT_TRUE(open->visualAnalysis()->covers(open->plan().clips[0].spans().front()));
    EXPECT_TRUE(open->copy());
    EXPECT_EQ(open->copy()->episode.titles, std::vector<std::string>{"The best clips"});
    EXPECT_TRUE(VantrelJSON::read<Transcript>(folder / "transcript.json").loudness);
}

} // namespace
} // namespace vantrel
