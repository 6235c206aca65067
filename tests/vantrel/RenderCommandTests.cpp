/*
 * Runs `vantrel render` in-process over an EpisodeFixture with a whole-source analysis already
 * written. It checks one result line on standard output, progress lines on standard error, and the
 * files in the renders folder. It also checks the clip's status in clips.json and the render step
 * in the project info. Bad input and a SIGTERM sent through runEngineStopped must each leave the
 * step failed and no c01.mp4 behind.
 */
#include "Analysis/VisualAnalysis.h"
#include "EpisodeFixture.h"
#include "StoppedRun.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>

using namespace vantrel;
using namespace vantrel::testing;
namespace fs = std::filesystem;

namespace {

// The analysis of the whole source, as if `vantrel analyse` had run.
void writeAnalysis(const ProjectFolder& folder) {
    VisualAnalysis analysis;
    analysis.width = 640;
    analysis.height = 360;
    // The analysed range 0 to 3 s covers the whole 3 s source, so any clip in it is covered.
    analysis.analysed = {{0, 3}};
    VantrelJSON::write(analysis, folder.analysisFile());
}

// Empty when no render step has been recorded yet.
std::optional<StepState> renderStep(const ProjectFolder& folder) { return folder.loadInfo().state(Step::render); }

// Dereferences the found clip directly. It is called only with c01, which every plan written here
// holds.
ClipStatus statusOf(const ProjectFolder& folder, const std::string& id) { return folder.loadClips().clip(id)->status; }

Outcome render(const EpisodeFixture& episode, std::vector<std::string> more = {}) {
    // The arguments every render call here shares. Extra ones such as --force go after them.
    std::vector<std::string> arguments{"render", episode.path, "--clip", "c01", "--preset", "ultrafast"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runEngine(arguments);
}

TEST(RenderCommand, RendersWithProgressLinesAndRecordsTheStep) {
    EpisodeFixture episode;
    ClipPlan plan = EpisodeFixture::cleanPlan();
    // 1.1 - 0.5 gives the 0.60 s printed in the result line.
    plan.clips[0].start = 0.5;
    plan.clips[0].end = 1.1;
    episode.writeClips(plan);
    writeAnalysis(episode.folder);

    const Outcome first = render(episode);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, "Rendered c01: renders/c01.mp4, 0.60 s.\n");
    const auto reported = lines(first.err);
    ASSERT_GE(reported.size(), 4u) << first.err;
    // Progress lines carry a value with three decimals and a phase name. The run starts with face
    // tracking and ends at 1.000.
    EXPECT_EQ(reported.front(), "progress 0.000 Tracking faces");
    EXPECT_EQ(reported.back(), "progress 1.000 Rendered");
    EXPECT_NE(first.err.find("progress 0.250 Tracking faces\n"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find(" Rendering\n"), std::string::npos) << first.err;
    for (const std::string& line : reported) EXPECT_TRUE(line.starts_with("progress ")) << line;
    for (const char* name : {"c01.mp4", "c01.srt", "c01.jpg", "manifest.json"})
        EXPECT_TRUE(fs::exists(episode.folder.rendersDir() / name)) << name;
    EXPECT_EQ(statusOf(episode.folder, "c01"), ClipStatus::rendered);
    ASSERT_TRUE(renderStep(episode.folder));
    EXPECT_EQ(renderStep(episode.folder)->phase, StepState::Phase::done);
    EXPECT_EQ(renderStep(episode.folder)->progress, 1.0);

    // Unchanged: nothing to report; --force renders again.
    const Outcome again = render(episode);
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.err, "");
    // --force makes the unchanged clip render again, so progress reappears and again ends at
    // 1.000.
    const Outcome forced = render(episode, {"--force"});
    EXPECT_EQ(forced.code, 0);
    EXPECT_TRUE(forced.err.ends_with("progress 1.000 Rendered\n")) << forced.err;

    EXPECT_EQ(runEngine({"render", "--help"}).code, 0);
}

TEST(RenderCommand, BadInputGivesOneErrorLineAndMarksTheStepFailed) {
    struct Case {
        std::string name;
        std::string clip;
        std::function<void(EpisodeFixture&)> breakIt;
        std::string error; // the whole Error: line; empty: any
        bool clipMarked;   // the clip's status in clips.json becomes failed
    };
    // The first two cases fail before c01 is touched, so it stays planned. The others fail while
    // rendering it and mark it failed.
    const std::vector<Case> cases{
        {"id that can't be a file name", "../c01", [](EpisodeFixture&) {}, "", false},
        {"no such clip", "c99", [](EpisodeFixture&) {}, "Error: There is no clip c99 in clips.json.", false},
        {"missing source", "c01", [](EpisodeFixture& e) { fs::remove(e.folder.url() / "source.mp4"); },
         "Error: source.mp4 is missing.", true},
        {"corrupt source", "c01",
         [](EpisodeFixture& e) {
             // A truncated file replaces the source. Its error text is not fixed, so any Error:
             // line is accepted.
             fs::copy_file(test::media("truncated.mp4"), e.folder.url() / "source.mp4", fs::copy_options::overwrite_existing);
         },
         "", true},
        {"logo that is not an image", "c01",
         [](EpisodeFixture& e) {
             // The file has a .png name but holds SVG text, and the style is switched to use it as
             // the logo.
             test::writeFile(e.folder.url() / "logo.png", "<svg>not really</svg>");
             Style style = e.folder.loadStyle();
             style.logo.enabled = true;
             style.logo.path = "logo.png";
             style.logo.scale = 0.2;
             style.logo.opacity = 1;
             e.folder.save(style);
         },
         "Error: The logo logo.png is not an image.", true},
    };
    for (const Case& c : cases) {
        EpisodeFixture episode;
        episode.writeClips(EpisodeFixture::cleanPlan());
        writeAnalysis(episode.folder);
        c.breakIt(episode);
        const Outcome outcome = runEngine({"render", episode.path, "--clip", c.clip, "--preset", "ultrafast"});
        EXPECT_NE(outcome.code, 0) << c.name;
        EXPECT_EQ(outcome.out, "") << c.name;
        const auto reported = lines(outcome.err);
        ASSERT_FALSE(reported.empty()) << c.name;
        EXPECT_TRUE(reported.back().starts_with("Error: ")) << c.name << ": " << outcome.err;
        if (!c.error.empty()) {
            EXPECT_EQ(reported.back(), c.error) << c.name;
        }
        // Every line before the last must be a progress line.
        for (size_t i = 0; i + 1 < reported.size(); ++i)
            EXPECT_TRUE(reported[i].starts_with("progress ")) << c.name << ": " << reported[i];

        const auto step = renderStep(episode.folder);
        ASSERT_TRUE(step) << c.name;
        EXPECT_EQ(step->phase, StepState::Phase::failed) << c.name;
        // The message names the id that was asked for, even a bad one such as "../c01".
        EXPECT_EQ(step->message, "Clip " + c.clip + " didn't render") << c.name;
        EXPECT_EQ(statusOf(episode.folder, "c01"), c.clipMarked ? ClipStatus::failed : ClipStatus::planned) << c.name;
        EXPECT_FALSE(fs::exists(episode.folder.rendersDir() / "c01.mp4")) << c.name;
        // Also checks beside the folder, where the id "../c01" would have led.
        EXPECT_FALSE(fs::exists(episode.folder.url().parent_path() / "c01.mp4")) << c.name;
    }

    // Mistakes in the command line itself change nothing.
    EpisodeFixture episode;
    episode.writeClips(EpisodeFixture::cleanPlan());
    // Cases: no --clip, --clip without a value, a folder that does not exist, and an unknown
    // preset.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"render", episode.path}, {"render", episode.path, "--clip"},
          {"render", (episode.folder.url() / "nowhere").string(), "--clip", "c01"},
          {"render", episode.path, "--clip", "c01", "--preset", "warp"}}) {
        const Outcome outcome = runEngine(arguments);
        EXPECT_TRUE(isOneErrorLine(outcome)) << outcome.err;
    }
    const auto step = renderStep(episode.folder);
    // This accepts either no render step at all or one holding the failure message.
    EXPECT_TRUE(!step || step->message == "Clip c01 didn't render");
}

// The engine as the application runs it, stopped with SIGTERM part-way.
TEST(RenderCommand, ATerminatedRenderMarksTheClipFailed) {
    EpisodeFixture episode;
    episode.writeClips(EpisodeFixture::cleanPlan());
    writeAnalysis(episode.folder);

    const StoppedRun run =
        runEngineStopped({"render", episode.path, "--clip", "c01", "--preset", "ultrafast"}, " Rendering\n", SIGTERM);
    ASSERT_TRUE(run.signalled) << run.err;
    ASSERT_TRUE(run.exited) << run.err;
    // Exit code 1 with "Cancelled." means the engine handled SIGTERM and exited, rather than being
    // killed by it.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.ends_with("Error: Cancelled.\n")) << run.err;
    EXPECT_EQ(statusOf(episode.folder, "c01"), ClipStatus::failed);
    EXPECT_EQ(renderStep(episode.folder)->phase, StepState::Phase::failed);
    EXPECT_FALSE(fs::exists(episode.folder.rendersDir() / "c01.mp4"));
}

} // namespace
