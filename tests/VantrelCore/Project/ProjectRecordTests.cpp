/*
 * Tests the stored project record, ProjectInfo, and the ProjectFolder paths and file operations
 * built on it. storedProject is a sample JSON document that sampleInfo decodes. The tests check
 * that it writes back in the same form and that the decoder rejects malformed fields. They also
 * check that new IDs have UUID form and that clip ids and source names cannot lead outside the
 * folder. Last, saving, loading and step updates must keep documents intact, including updates
 * made by two processes at once.
 */
#include "Media/VantrelError.h"
#include "Model/ClipPlan.h"
#include "Model/CopyFile.h"
#include "Model/DocumentError.h"
#include "Model/Preset.h"
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>


namespace fs = std::filesystem;
using namespace vantrel;
using std::chrono::seconds;

namespace {

// Sample project.json in stored snake_case form, with a timeframe and layout set, three steps and
// no show, episode number or clip order.
const char* const storedProject = R"({
  "agent": "claude",
  "created_at": "2026-03-01T10:00:00Z",
  "id": "0C6D3B8E-2F4A-4E7B-9A1C-5D2E8F3A4B6C",
  "plan": {"aspect": "9:16", "layout": "screenshare", "max_length": 90, "min_length": 30,
           "prompt": "", "target_count": 15, "timeframe": {"start": 60, "end": 600}},
  "source": {"duration": 3.0, "file": "source.mp4", "fps": 30, "has_audio": true, "height": 360,
             "original_name": "Interview.MP4", "width": 640},
  "steps": {
    "transcribe": {"phase": "done", "progress": 1, "updated_at": "2026-03-01T10:05:00Z"},
    "plan": {"phase": "paused", "progress": 0, "message": "{\"skill\":\"clip-finder\"}", "updated_at": "2026-03-01T10:06:00Z"},
    "publish": {"phase": "pending", "progress": 0, "updated_at": "2026-03-01T10:00:00Z"}
  },
  "title": "Interview",
  "updated_at": "2026-03-01T10:06:00Z",
  "version": 1
})";

// Makes a Date from whole seconds since the epoch.
Date at(long long epochSeconds) { return Date{seconds(epochSeconds)}; }

ProjectInfo sampleInfo() {
    return VantrelJSON::decode<ProjectInfo>(storedProject);
}

} // namespace

TEST(ProjectRecord, ReadsAndWritesTheStoredForm) {
    const ProjectInfo info = sampleInfo();
    EXPECT_EQ(info.plan.aspect, Aspect::vertical);
    EXPECT_EQ(info.plan.layout, LayoutMode::screenshare);
    EXPECT_EQ(info.plan.timeframe, (TimeSpan{60, 600}));
    EXPECT_EQ(info.state(Step::plan)->phase, StepState::Phase::paused);
    EXPECT_FALSE(info.state(Step::render).has_value());
    EXPECT_FALSE(info.show || info.episodeNumber || info.clipOrder);

    const Json written = VantrelJSON::parse(VantrelJSON::encode(info));
    // Optional keys stay out; unknown step keys and the timeframe object stay.
    for (const char* key : {"show", "episode_number", "clip_order"}) EXPECT_FALSE(written.contains(key)) << key;
    EXPECT_TRUE(written["steps"].contains("publish"));
    EXPECT_EQ(written["plan"]["timeframe"], (Json{{"start", 60.0}, {"end", 600.0}}));
    // A step without a message writes no message key at all.
    EXPECT_FALSE(written["steps"]["transcribe"].contains("message"));
    // Encoding then decoding gives back an equal record.
    EXPECT_EQ(VantrelJSON::decode<ProjectInfo>(VantrelJSON::encode(info)), info);
}

TEST(ProjectRecord, StrictReading) {
    struct Case {
        const char* label;
        std::function<void(Json&)> change;
        bool reads;
    };
    // Missing or null required fields, values outside a known set (including a display label
    // instead of the stored value), fractional seconds and non-integer counts throw DocumentError.
    // Null optionals, camel-case spellings and filled optionals decode.
    const Case cases[] = {
        {"no agent", [](Json& j) { j.erase("agent"); }, false},
        {"null title", [](Json& j) { j["title"] = nullptr; }, false},
        {"unknown phase", [](Json& j) { j["steps"]["plan"]["phase"] = "queued"; }, false},
        {"unknown aspect", [](Json& j) { j["plan"]["aspect"] = "2:3"; }, false},
        {"layout label instead of value", [](Json& j) { j["plan"]["layout"] = "Screen"; }, false},
        {"fractional seconds", [](Json& j) { j["created_at"] = "2026-03-01T10:00:00.5Z"; }, false},
        {"fractional target count", [](Json& j) { j["plan"]["target_count"] = 15.5; }, false},
        {"null optionals", [](Json& j) { j["show"] = nullptr; j["clip_order"] = nullptr; j["plan"]["layout"] = nullptr; }, true},
        {"camel-case keys", [](Json& j) { j["createdAt"] = j["created_at"]; j.erase("created_at"); }, true},
        {"clip order and show", [](Json& j) { j["clip_order"] = {"c02", "c01"}; j["show"] = "Talks"; j["episode_number"] = 12; }, true},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh parse, so no change carries into the next case.
        Json document = Json::parse(storedProject);
        c.change(document);
        if (c.reads)
            EXPECT_NO_THROW(VantrelJSON::decode<ProjectInfo>(document.dump())) << c.label;
        else
            EXPECT_THROW(VantrelJSON::decode<ProjectInfo>(document.dump()), DocumentError) << c.label;
    }
}

TEST(ProjectRecord, LengthRangesAndNewIDs) {
    // The range table has 8 entries, from the automatic range starting at 15 s up to one ending at
    // 900 s.
    ASSERT_EQ(PlanRequest::lengthRanges.size(), 8u);
    EXPECT_EQ(PlanRequest::lengthRanges[0].label, "Auto (under 90 s)");
    EXPECT_EQ(PlanRequest::lengthRanges[0].minimum, 15);
    EXPECT_EQ(PlanRequest::lengthRanges[7].label, "10 to 15 min");
    EXPECT_EQ(PlanRequest::lengthRanges[7].maximum, 900);

    // Upper-case hexadecimal in groups of 8, 4, 4, 4 and 12 (a version 4 UUID).
    const std::string first = newProjectID();
    ASSERT_EQ(first.size(), 36u);
    // Indices 8, 13, 18 and 23 are the hyphens between the 8-4-4-4-12 groups. Index 14, the first
    // character of the third group, is the version digit.
    for (size_t i = 0; i < first.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(first[i], '-') << first;
        else
            EXPECT_TRUE(std::isdigit(first[i]) || (first[i] >= 'A' && first[i] <= 'F')) << first;
    }
    EXPECT_EQ(first[14], '4');
    // Two calls give different IDs.
    EXPECT_NE(first, newProjectID());
}

TEST(ProjectFolder, Locations) {
    const ProjectFolder folder(fs::path("/episodes/Talk"));
    // Per-clip outputs go in renders/ with the clip id as file stem; the other files sit at fixed
    // paths.
    EXPECT_EQ(folder.renderFile("c03"), fs::path("/episodes/Talk/renders/c03.mp4"));
    EXPECT_EQ(folder.srtFile("c03"), fs::path("/episodes/Talk/renders/c03.srt"));
    EXPECT_EQ(folder.thumbnailFile("c03"), fs::path("/episodes/Talk/renders/c03.jpg"));
    EXPECT_EQ(folder.renderManifestFile(), fs::path("/episodes/Talk/renders/manifest.json"));
    EXPECT_EQ(folder.thumbnailCandidatesFile(), fs::path("/episodes/Talk/thumbnail/candidates.json"));
    EXPECT_EQ(folder.postingPlanFile(), fs::path("/episodes/Talk/posting-plan.json"));
    EXPECT_EQ(folder, ProjectFolder(fs::path("/episodes/Talk")));
    // Folders made from the same path are equal and hash alike.
    EXPECT_EQ(std::hash<ProjectFolder>{}(folder), std::hash<ProjectFolder>{}(ProjectFolder(fs::path("/episodes/Talk"))));

    // Clip ids written by the agent never become paths outside renders/.
    for (const char* id : {"c01", "C_7", "clip-12", "9"}) EXPECT_NO_THROW(folder.renderFile(id)) << id;
    // Rejected ids: empty, with a path separator, a dot, a leading punctuation mark, a space or an
    // extension. A 65-character id is rejected too.
    for (const char* id : {"", "../c01", "a/b", "..", ".c01", "-c01", "_c01", "c 1", "c01.mp4"})
        EXPECT_THROW(folder.renderFile(id), std::invalid_argument) << id;
    EXPECT_THROW(folder.srtFile(std::string(65, 'a')), std::invalid_argument);

    // The source file is taken only as a plain name.
    ProjectInfo info = sampleInfo();
    EXPECT_EQ(folder.sourceFile(info), fs::path("/episodes/Talk/source.mp4"));
    // A source name that is not a plain file name throws VantrelError rather than giving a path.
    for (const char* name : {"../../.ssh/id_rsa", "/etc/passwd", "..", ""}) {
        info.source.file = name;
        EXPECT_THROW(folder.sourceFile(info), VantrelError) << name;
    }
    info.source.file = "../secret.mp4";
    // The message names only the final path component of the stored name.
    try {
        (void)folder.sourceFile(info);
    } catch (const VantrelError& error) {
        EXPECT_EQ(std::string(error.what()), "secret.mp4 is missing.");
    }
}

TEST(ProjectFolder, ExistsFollowsLinks) {
    test::TemporaryFolder temp;
    test::writeFile(temp / "video.mp4", "x");
    fs::create_symlink(temp / "video.mp4", temp / "source.mp4");
    EXPECT_TRUE(ProjectFolder::exists(temp / "source.mp4"));
    fs::rename(temp / "video.mp4", temp / "moved.mp4");
    // exists looks at the link's target, so a link whose target was moved counts as absent.
    EXPECT_FALSE(ProjectFolder::exists(temp / "source.mp4"));
    EXPECT_FALSE(ProjectFolder::exists(temp / "nothing"));
}

TEST(ProjectFolder, SaveLoadAndUpdateStep) {
    test::TemporaryFolder temp;
    // The folder does not exist yet; the first save creates it and its parents.
    const ProjectFolder folder(temp / "not" / "yet");
    const ProjectInfo info = sampleInfo();
    folder.save(Preset::clean().style); // creates the folders
    EXPECT_EQ(folder.loadStyle(), Preset::clean().style);
    folder.save(info);
    EXPECT_EQ(folder.loadInfo(), info);

    const StepState analysing{StepState::Phase::running, 0.25, std::nullopt, at(1700000000)};
    const auto before = std::chrono::time_point_cast<seconds>(std::chrono::system_clock::now());
    // analyse is absent from the sample, so this adds it; transcribe below is replaced. Other
    // steps stay, updatedAt becomes now in whole seconds, and createdAt is kept.
    folder.updateStep(Step::analyse, analysing); // a missing key is added
    const StepState done{StepState::Phase::done, 1, std::string("ok"), at(1700000100)};
    folder.updateStep(Step::transcribe, done); // an existing one replaced

    const ProjectInfo after = folder.loadInfo();
    EXPECT_EQ(after.state(Step::analyse), analysing);
    EXPECT_EQ(after.state(Step::transcribe), done);
    EXPECT_EQ(after.steps.at("plan"), info.steps.at("plan"));
    EXPECT_EQ(after.steps.at("publish"), info.steps.at("publish"));
    EXPECT_GE(after.updatedAt, before);
    EXPECT_LE(after.updatedAt, std::chrono::system_clock::now());
    EXPECT_EQ(after.updatedAt, std::chrono::time_point_cast<seconds>(after.updatedAt)); // whole seconds
    EXPECT_EQ(after.createdAt, info.createdAt);
}

TEST(ProjectFolder, UpdateStepWithoutProjectFails) {
    test::TemporaryFolder temp;
    const ProjectFolder folder(temp.path());
    // Without project.json the update throws the file system's error and the folder stays empty.
    EXPECT_THROW(folder.updateStep(Step::plan, StepState{}), fs::filesystem_error);
    EXPECT_TRUE(fs::is_empty(temp.path()));

    test::writeFile(folder.projectFile(), "{\"version\": 1}");
    // A project.json that does not decode throws DocumentError and is left as it was.
    EXPECT_THROW(folder.updateStep(Step::plan, StepState{}), DocumentError);
    EXPECT_EQ(test::readFile(folder.projectFile()), "{\"version\": 1}");
}

TEST(ProjectFolder, OverlappingUpdatesFromTwoProcessesAreAllKept) {
    test::TemporaryFolder temp;
    const ProjectFolder folder(temp.path());
    folder.save(sampleInfo());
    constexpr int rounds = 25;
    // Each process writes 25 rising progress values to its own step, so both ending at 1.0 shows
    // neither process's last write was lost to the other's update.
    auto run = [&](Step step) {
        for (int i = 1; i <= rounds; ++i)
            folder.updateStep(step, StepState{StepState::Phase::running, double(i) / rounds, std::nullopt, at(i)});
    };
    const pid_t child = ::fork();
    if (child == 0) {
        run(Step::analyse);
        ::_exit(0);
    }
    run(Step::render);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);

    const ProjectInfo info = folder.loadInfo();
    ASSERT_TRUE(info.state(Step::analyse).has_value());
    ASSERT_TRUE(info.state(Step::render).has_value());
    EXPECT_EQ(info.state(Step::analyse)->progress, 1.0);
    EXPECT_EQ(info.state(Step::render)->progress, 1.0);
}

TEST(ProjectFolder, DocumentsRoundTripThroughTheirFiles) {
    test::TemporaryFolder temp;
    const ProjectFolder folder(temp / "Episode");

    // Nothing there yet: every load fails with the file system's error.
    EXPECT_THROW(folder.loadClips(), fs::filesystem_error);
    EXPECT_THROW(folder.loadCopy(), fs::filesystem_error);
    EXPECT_THROW(folder.loadTranscript(), fs::filesystem_error);

    ClipPlan plan{1, "bold", {}, {"An idea"}};
    folder.save(plan);
    EXPECT_EQ(folder.loadClips(), plan);

    CopyFile copy;
    copy.episode.titles = {"Title"};
    folder.save(copy);
    EXPECT_EQ(folder.loadCopy(), copy);

    Transcript transcript;
    transcript.language = "en";
    transcript.duration = 3;
    transcript.words = {Transcript::Word{"Hello", 0.5, 0.9, std::string("S1"), 0.9, std::nullopt}};
    folder.save(transcript);
    EXPECT_EQ(folder.loadTranscript(), transcript);
    // Saving a transcript writes no separate text file.
    EXPECT_FALSE(fs::exists(folder.transcriptTextFile()));

    // A document that does not decode fails with the coder's error and stays as it was.
    test::writeFile(folder.clipsFile(), "{\"version\": 1}");
    EXPECT_THROW(folder.loadClips(), DocumentError);
    EXPECT_EQ(test::readFile(folder.clipsFile()), "{\"version\": 1}");
}
