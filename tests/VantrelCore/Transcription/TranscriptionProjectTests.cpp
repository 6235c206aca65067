// The project entry of the pipeline: step states in project.json and the two documents.
#include "FakeEngines.h"
#include "Media/MediaError.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "Transcription/TranscriptText.h"
#include "Transcription/TranscriptionPipeline.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// An episode folder holding a copy of `media` as its source.
ProjectFolder makeProject(const test::TemporaryFolder& root, const std::string& media) {
    // The folder is always named Episode, and the copied source keeps the media's extension, so
    // "speech.mp4" becomes "source.mp4", which is the name the no-audio case expects in its
    // failure message.
    ProjectFolder project(root / "Episode");
    fs::create_directories(project.url());
    const std::string file = "source" + test::media(media).extension().string();
    fs::copy_file(test::media(media), project.url() / file);
    ProjectInfo info;
    info.id = "ID";
    info.title = "Episode";
    info.source.file = file;
    info.agent = "claude";
    // Writes project.json, which run reads first; without it run throws before writing anything,
    // as the last case of BadSourcesAndMissingRecords shows.
    project.save(info);
    return project;
}

// The lambda captures asr by value, so later edits to a test's asr reach a run only through a
// freshly built pipeline; each run asks the factories for new engines.
TranscriptionPipeline pipelineWith(test::FakeTranscriber asr) {
    TranscriptionPipeline pipeline(TranscriptionPipeline::Engine::automatic, icu::Locale("en", "US"), 2, true);
    pipeline.makeTranscriber = [asr] { return std::make_unique<test::FakeTranscriber>(asr); };
    pipeline.makeDiarizer = [] {
        auto diarizer = std::make_unique<test::FakeDiarizer>();
        // A single turn from 0 to 9 s covers every fake word in these tests, so every word goes to
        // the first speaker, rendered as S1.
        diarizer->turns = {{"x", 0.0, 9.0}};
        return diarizer;
    };
    return pipeline;
}

// Dereferences without a check, so it relies on the project already holding a transcribe state.
StepState transcribeStep(const ProjectFolder& project) { return *project.loadInfo().state(Step::transcribe); }

} // namespace

TEST(TranscriptionProject, SavesBothDocumentsAndMarksTheStepDone) {
    test::TemporaryFolder root;
    const ProjectFolder project = makeProject(root, "speech.mp4");
    test::FakeTranscriber asr;
    // The first word carries a fourth value, 0.9, and the second leaves it out.
    asr.words = {{"the", 0.5, 0.6, 0.9}, {"best", 0.85, 1.2}};
    std::vector<StepState::Phase> seen;
    // Records the step's phase only at the first "Reading audio" report, which shows the running
    // state is saved to project.json before the audio is read.
    const Transcript t = pipelineWith(asr).run(project, [&](double, std::string_view phase) {
        if (phase == "Reading audio" && seen.empty()) seen.push_back(transcribeStep(project).phase);
    });
    EXPECT_EQ(seen, std::vector<StepState::Phase>{StepState::Phase::running});
    EXPECT_EQ(project.loadTranscript(), t);
    // Both words share one line stamped at the first word's start: 0.5 s renders as 00:00.50, with
    // S1 from the single diarizer turn.
    EXPECT_EQ(test::readFile(project.transcriptTextFile()), "[00:00.50] S1: the best");
    const StepState done = transcribeStep(project);
    EXPECT_EQ(done.phase, StepState::Phase::done);
    EXPECT_EQ(done.progress, 1.0);
    EXPECT_EQ(done.message, std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(project.url() / ".cache/audio-16k.wav"));

    // A second run replaces all three files.
    asr.words = {{"clips", 1.4, 1.8}};
    // An empty progress callback is accepted.
    pipelineWith(asr).run(project, {});
    const Transcript second = project.loadTranscript();
    ASSERT_EQ(second.words.size(), 1u);
    EXPECT_EQ(second.words[0].text, "clips");
    // Comparing with render itself checks that the text file was rewritten, without fixing its
    // format a second time.
    EXPECT_EQ(test::readFile(project.transcriptTextFile()), TranscriptText::render(second));
}

TEST(TranscriptionProject, AFailedRunMarksTheStepFailedAndKeepsTheEarlierTranscript) {
    test::TemporaryFolder root;
    const ProjectFolder project = makeProject(root, "speech.mp4");
    test::FakeTranscriber asr;
    asr.words = {{"kept", 1.0, 1.5}};
    pipelineWith(asr).run(project, {});
    const std::string json = test::readFile(project.transcriptFile());
    const std::string text = test::readFile(project.transcriptTextFile());

    asr.fail = true;
    // The fake's failure surfaces as a runtime_error, and its text becomes the step message below,
    // with progress reset to 0.
    EXPECT_THROW(pipelineWith(asr).run(project, {}), std::runtime_error);
    const StepState failed = transcribeStep(project);
    EXPECT_EQ(failed.phase, StepState::Phase::failed);
    EXPECT_EQ(failed.progress, 0);
    EXPECT_EQ(failed.message, "The recogniser broke.");
    EXPECT_EQ(test::readFile(project.transcriptFile()), json);
    EXPECT_EQ(test::readFile(project.transcriptTextFile()), text);

    // A stop that comes while engines finish their work anyway keeps the earlier transcript.
    asr.fail = false;
    asr.words = {{"replaced", 1.0, 1.5}};
    // The stop is requested from inside the progress callback once "Transcribing" is reported, so
    // the engines still return words, yet run must throw OperationCancelled and save nothing.
    std::stop_source stop;
    const auto stopWhileTranscribing = [&](double, std::string_view phase) {
        if (phase == "Transcribing") stop.request_stop();
    };
    EXPECT_THROW(pipelineWith(asr).run(project, stopWhileTranscribing, stop.get_token()), OperationCancelled);
    EXPECT_EQ(transcribeStep(project).message, "Cancelled.");
    EXPECT_EQ(test::readFile(project.transcriptFile()), json);

    // The file system's own failure text becomes a sentence naming the file.
    fs::remove_all(project.url() / ".cache");
    // A plain file where the .cache folder belongs makes the cache step fail with
    // filesystem_error; the message must name that path and end with a full stop.
    test::writeFile(project.url() / ".cache", "a file where the cache folder goes");
    EXPECT_THROW(pipelineWith(asr).run(project, {}), std::filesystem::filesystem_error);
    const std::string message = transcribeStep(project).message.value_or("");
    EXPECT_TRUE(message.starts_with("Couldn't use " + (project.url() / ".cache").string() + ": ")) << message;
    EXPECT_TRUE(message.ends_with(".")) << message;
    EXPECT_EQ(test::readFile(project.transcriptFile()), json);
}

TEST(TranscriptionProject, BadSourcesAndMissingRecords) {
    struct Case {
        const char* media;
        std::string message;
    };
    // Only each message's prefix is checked; whatever follows it is free.
    for (const Case& c : {Case{"no-audio.mp4", "source.mp4 has no audio track."},
                          Case{"truncated.mp4", "Couldn't read the video: "}}) {
        test::TemporaryFolder root;
        const ProjectFolder project = makeProject(root, c.media);
        EXPECT_ANY_THROW(pipelineWith(test::FakeTranscriber{}).run(project, {}));
        const StepState failed = transcribeStep(project);
        EXPECT_EQ(failed.phase, StepState::Phase::failed);
        ASSERT_TRUE(failed.message);
        EXPECT_TRUE(failed.message->starts_with(c.message)) << *failed.message;
        // A source that fails never produces transcript.json.
        EXPECT_FALSE(fs::exists(project.transcriptFile()));
    }
    {
        // A source name that leaves the folder is refused as a missing file.
        test::TemporaryFolder root;
        const ProjectFolder project = makeProject(root, "speech.mp4");
        ProjectInfo info = project.loadInfo();
        // The parent step takes the name outside the project folder, and run must fail instead of
        // reading it.
        info.source.file = "../outside.mp4";
        project.save(info);
        EXPECT_ANY_THROW(pipelineWith(test::FakeTranscriber{}).run(project, {}));
        EXPECT_EQ(transcribeStep(project).phase, StepState::Phase::failed);
    }
    {
        // No project.json: the loading error, and nothing written.
        test::TemporaryFolder root;
        // The folder exists but has no project.json, so run throws and leaves no state, cache or
        // transcript behind.
        const ProjectFolder project(root / "Empty");
        fs::create_directories(project.url());
        EXPECT_THROW(pipelineWith(test::FakeTranscriber{}).run(project, {}), fs::filesystem_error);
        EXPECT_TRUE(fs::is_empty(project.url()));
    }
}
