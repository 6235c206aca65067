// vantrel transcribe <folder>, run as the application runs it.
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "EpisodeFixture.h"
#include "MediaEpisode.h"
#include "StoppedRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sstream>

using namespace vantrel;
using vantrel::testing::lines;
namespace fs = std::filesystem;

// Runs the transcribe program on a two-voice episode. It checks the progress order and that the
// transcript finds two speakers. It also checks that the first speaker change falls near the
// switch time recorded beside the media.
TEST(TranscribeCommand, TwoVoicesBecomeTwoSpeakersWithTheSwitchInPlace) {
    test::TemporaryFolder root;
    const ProjectFolder project = test::mediaEpisode(root.path(), "two-voices.mp4");
    const auto run = test::runProgram(test::binFolder() / "vantrel", {"transcribe", project.url().string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Progress lines only, in the pipeline's phase order, ending at 1.
    const auto err = lines(run.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.front(), "progress 0.000 Reading audio");
    EXPECT_EQ(err.back(), "progress 1.000 Transcribed");
    // The phases must appear in this order, and each may repeat.
    const std::vector<std::string> order{"Reading audio", "Transcribing", "Labelling speakers", "Transcribed"};
    std::size_t phase = 0;
    for (const auto& line : err) {
        ASSERT_TRUE(line.starts_with("progress ")) << line;
        // The name starts after the fixed-width "progress 0.000 " prefix, which fits values
        // printed as 0.000 to 1.000.
        const std::string name = line.substr(std::string("progress 0.000 ").size());
        while (phase < order.size() && order[phase] != name) ++phase;
        ASSERT_LT(phase, order.size()) << "out of order: " << line;
    }

    const Transcript t = project.loadTranscript();
    EXPECT_EQ(t.engine, "pocketsphinx");
    EXPECT_EQ(t.language, "en-US");
    ASSERT_EQ(t.speakers.size(), 2u);
    ASSERT_FALSE(t.words.empty());
    std::ifstream table(test::media("two-voices.tsv"));
    std::string voice;
    double start = 0, end = 0, firstSwitch = 0;
    // The fifth whitespace-separated value of the table is taken as the time of the first switch.
    table >> voice >> start >> end >> voice >> firstSwitch;
    // The first word after the speaker changes starts within 0.5 s of the true switch.
    std::optional<double> found;
    // Stops at the first word whose speaker differs from the word before it.
    for (std::size_t i = 1; i < t.words.size() && !found; ++i)
        if (t.words[i].speaker != t.words[i - 1].speaker) found = t.words[i].start;
    ASSERT_TRUE(found);
    EXPECT_NEAR(*found, firstSwitch, 0.5);
    for (const auto& word : t.words) {
        EXPECT_GE(word.start, 0);
        EXPECT_LE(word.end, t.duration);
        // Every word must carry a speaker.
        EXPECT_TRUE(word.speaker);
    }
    EXPECT_TRUE(test::readFile(project.transcriptTextFile()).starts_with("[00:00."));
    EXPECT_EQ(project.loadInfo().state(Step::transcribe)->phase, StepState::Phase::done);
}

TEST(TranscribeCommand, FailuresAreOneErrorLine) {
    test::TemporaryFolder root;
    const ProjectFolder project = test::mediaEpisode(root.path(), "no-audio.mp4");
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Cases: a source with no audio, no folder argument, an extra argument, and a folder that does
    // not exist.
    const Case cases[] = {
        {{"transcribe", project.url().string()}, "Error: source.mp4 has no audio track."},
        {{"transcribe"}, "Error: Missing arguments. Usage: vantrel transcribe <folder>"},
        {{"transcribe", project.url().string(), "extra"}, "Error: Unexpected argument \"extra\". Usage: vantrel transcribe <folder>"},
        {{"transcribe", (root / "nowhere").string()}, "Error: There is no episode folder at " + (root / "nowhere").string() + "."},
    };
    for (const Case& c : cases) {
        const auto run = test::runProgram(test::binFolder() / "vantrel", c.arguments);
        EXPECT_NE(run.exitCode, 0);
        const auto err = lines(run.err);
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(err.back(), c.error);
    }
    // The no-audio case reaches the project and records its failure in the transcribe step.
    EXPECT_EQ(project.loadInfo().state(Step::transcribe)->phase, StepState::Phase::failed);
}

TEST(TranscribeCommand, TheLocaleIsAnInput) {
    test::TemporaryFolder root;
    const ProjectFolder project = test::mediaEpisode(root.path(), "two-voices.mp4");
    struct Case {
        const char* locale;
        std::string error;
    } cases[] = {
        {"fr-FR", "Error: On-device transcription doesn't support fr_FR."},
        {"de_DE", "Error: On-device transcription doesn't support de_DE."},
        {"12", "Error: --locale must name a language, such as en-US."},
    };
    for (const Case& c : cases) {
        const auto run =
            test::runProgram(test::binFolder() / "vantrel", {"transcribe", project.url().string(), "--locale", c.locale});
        EXPECT_NE(run.exitCode, 0) << c.locale;
        const auto err = lines(run.err);
        ASSERT_FALSE(err.empty()) << c.locale;
        EXPECT_EQ(err.back(), c.error);
    }
    const auto step = project.loadInfo().state(Step::transcribe);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->phase, StepState::Phase::failed);
    // "12" ran last but its error did not replace the de_DE message, so it was refused before the
    // step was written.
    EXPECT_EQ(step->message, "On-device transcription doesn't support de_DE.");
    // No refused locale leaves a transcript behind.
    EXPECT_FALSE(fs::exists(project.transcriptFile()));
}

// Stopped as the application stops it: the step fails as cancelled and the
// transcript from before stays.
TEST(TranscribeCommand, AnInterruptStopsItAndKeepsTheEarlierTranscript) {
    test::TemporaryFolder root;
    const ProjectFolder project = test::mediaEpisode(root.path(), "two-voices.mp4");
    Transcript earlier;
    earlier.duration = 5;
    // A one-word transcript saved before the run. Its bytes are kept to compare after the
    // interrupt.
    earlier.words = {{"earlier", 1.0, 1.5}};
    project.save(earlier);
    const std::string saved = test::readFile(project.transcriptFile());

    // SIGINT goes once the transcription phase has started.
    const auto run = vantrel::testing::runEngineStopped({"transcribe", project.url().string()}, " Transcribing\n", SIGINT);
    ASSERT_TRUE(run.signalled) << run.err;
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.ends_with("Error: Cancelled.\n")) << run.err;
    const auto step = project.loadInfo().state(Step::transcribe);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->phase, StepState::Phase::failed);
    EXPECT_EQ(step->message, "Cancelled.");
    // The earlier transcript must be byte for byte unchanged.
    EXPECT_EQ(test::readFile(project.transcriptFile()), saved);
}
