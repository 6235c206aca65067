/*
 * Checks the commands an agent uses on an episode: locate, transcript, frames, validate and style.
 * Each test runs them through runEngine against an EpisodeFixture folder and compares the exit
 * code, stdout and stderr. Refusals must come as exactly one error line (isOneErrorLine), and
 * refused frames requests must leave no frames folder behind. The last test runs the built vantrel
 * program with the episode folder as its working directory, so the folder argument can be left out
 * or given as ".", and printed paths come out relative.
 */
#include "EpisodeFixture.h"
#include "ScopedEnvironment.h"
#include "Model/CopyFile.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

namespace fs = std::filesystem;
using namespace vantrel;
using vantrel::testing::EpisodeFixture;
using vantrel::testing::isOneErrorLine;
using vantrel::testing::runEngine;

// Each match prints "start end speaker text", one per line. The query "So it NEVER works" matches
// "So, um it never works," from 0.1 to 1 s.
TEST(LocateCommand, PrintsEveryPlaceOnWordEdgesWithSpeaker) {
    EpisodeFixture episode;
    // Case, punctuation and a filler inside the stretch do not matter.
    auto found = runEngine({"locate", "So it NEVER works", "--folder", episode.path});
    EXPECT_EQ(found.code, 0) << found.err;
    EXPECT_EQ(found.out, "0.1 1 S1 So, um it never works,\n");

    // The folder may come before the phrase. Both matches print in time order, so 0.5 comes before
    // 1.8.
    auto both = runEngine({"locate", "--folder", episode.path, "it never works"});
    EXPECT_EQ(both.out, "0.5 1 S1 it never works,\n1.8 2.4 S2 it never works.\n");

    // With --near 2 the S2 match at 1.8–2.4 lies closer to 2 s and so comes first.
    auto nearest = runEngine({"locate", "it never works", "--near", "2", "--folder", episode.path});
    EXPECT_EQ(nearest.out, "1.8 2.4 S2 it never works.\n0.5 1 S1 it never works,\n");
}

TEST(LocateCommand, RefusesWhatItCannotFind) {
    EpisodeFixture episode;
    // The error line quotes the phrase that was not found.
    auto missing = runEngine({"locate", "it always works", "--folder", episode.path});
    EXPECT_TRUE(isOneErrorLine(missing)) << missing.err;
    EXPECT_NE(missing.err.find("\"it always works\" is not in the transcript"), std::string::npos);

    // Refused: no phrase, two phrases, and a --near time written as "1:05".
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"locate"},
                                                {"locate", "a", "b"},
                                                {"locate", "it", "--near", "1:05", "--folder", episode.path}})
        EXPECT_TRUE(isOneErrorLine(runEngine(bad))) << bad.size();

    // Not transcribed yet.
    test::TemporaryFolder empty;
    // A folder without transcript.json is refused with a message naming the folder.
    auto untranscribed = runEngine({"locate", "it", "--folder", empty.path().string()});
    EXPECT_TRUE(isOneErrorLine(untranscribed));
    EXPECT_TRUE(untranscribed.err.starts_with("Error: There is no transcript.json in ")) << untranscribed.err;
}

// Lines read "start end speaker: text". Here a line breaks after the sentence ending "twice.", at
// the change to S2, and before "Right".
TEST(TranscriptCommand, LinesBreakAtSentencesSpeakersAndPauses) {
    EpisodeFixture episode;
    auto all = runEngine({"transcript", episode.path, "--start", "0", "--end", "3"});
    EXPECT_EQ(all.code, 0) << all.err;
    EXPECT_EQ(all.out, "0.1 1.3 S1: So, um it never works, twice.\n"
                       "1.6 2.4 S2: Yeah it never works.\n"
                       "2.6 2.9 S1: Right\n");

    // Words cut by the range come whole; words outside it are left out.
    auto part = runEngine({"transcript", "--start=0.7", "--end=1.7", "--folder", episode.path});
    // Range 0.7–1.7: "never" starts at 0.6 and "Yeah" runs on to 1.8, yet both overlap the range
    // and come whole. "it" ends before 0.7 and is left out.
    EXPECT_EQ(part.out, "0.6 1.3 S1: never works, twice.\n1.6 1.8 S2: Yeah\n");

    // 1.35–1.55 falls between S1's line ending at 1.3 and S2's starting at 1.6. It still succeeds,
    // with a note instead of lines.
    auto silence = runEngine({"transcript", episode.path, "--start", "1.35", "--end", "1.55"});
    EXPECT_EQ(silence.code, 0);
    EXPECT_EQ(silence.out, "(no words between 1.35 and 1.55)\n");
}

TEST(TranscriptCommand, RefusesRangesThatNameNoMoment) {
    EpisodeFixture episode;
    // Refused in order: no --end, an empty span, the "1:05" form, a negative start, and a start
    // past the 3 s video.
    const std::vector<std::vector<std::string>> cases = {
        {"transcript", episode.path, "--start", "2"},
        {"transcript", episode.path, "--start", "2", "--end", "2"},
        {"transcript", episode.path, "--start", "2", "--end", "1:05"},
        {"transcript", episode.path, "--start", "-1", "--end", "2"},
        {"transcript", episode.path, "--start", "5", "--end", "9"},
    };
    for (const auto& arguments : cases) {
        auto outcome = runEngine(arguments);
        EXPECT_TRUE(isOneErrorLine(outcome)) << arguments.back() << ": " << outcome.err << outcome.out;
    }
    EXPECT_EQ(runEngine(cases[4]).err, "Error: --start 5 is past the end of the video (3 s).\n");
}

// Each time given yields one still under frames/, named from frame-0000, 640 pixels wide, with its
// path on stdout. The progress report goes to stderr.
TEST(FramesCommand, WritesStillsUnderFramesAndPrintsTheirPaths) {
    EpisodeFixture episode;
    auto outcome = runEngine({"frames", "1", "2.5", "--folder", episode.path});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    std::istringstream lines(outcome.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        const fs::path file(line);
        EXPECT_EQ(file.parent_path(), fs::path(episode.path) / "frames") << line;
        EXPECT_TRUE(file.filename().string().starts_with("frame-0000")) << line;
        const cv::Mat still = cv::imread(line);
        EXPECT_EQ(still.cols, 640) << line;
    }
    EXPECT_EQ(count, 2);
    EXPECT_NE(outcome.err.find("progress 1.000 frames"), std::string::npos) << outcome.err;
}

TEST(FramesCommand, ContactSheetOfARange) {
    EpisodeFixture episode;
    auto outcome = runEngine({"frames", "--start", "0.5", "--end", "2.5", "--folder", episode.path});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    // The sheet name holds both times with five integer digits and three decimals, so 0.5 becomes
    // 00000.500.
    const fs::path sheet = fs::path(episode.path) / "frames" / "sheet-00000.500-00002.500.jpg";
    EXPECT_EQ(outcome.out, sheet.lexically_normal().string() + "\n");
    const cv::Mat image = cv::imread(sheet.string());
    // Four columns of 320 pixels with 8-pixel gaps on five edges: 1280 + 40 = 1320.
    EXPECT_EQ(image.cols, 4 * 320 + 8 * 5);
    // Three rows of 180 + 28 pixels with 8-pixel gaps on four edges: 624 + 32 = 656.
    EXPECT_EQ(image.rows, 3 * (180 + 28) + 8 * 4);
}

TEST(FramesCommand, BadTimesAreRefusedBeforeAnyStillIsWritten) {
    EpisodeFixture episode;
    // Refused: no times, the "1:05" form, a negative time, 4 s past the 3 s video, times mixed
    // with a range, a reversed range, and a start without an end.
    const std::vector<std::vector<std::string>> cases = {
        {"frames", "--folder", episode.path},
        {"frames", "1", "1:05", "--folder", episode.path},
        {"frames", "1", "-2", "--folder", episode.path},
        {"frames", "1", "4", "--folder", episode.path},
        {"frames", "1", "--start", "0", "--end", "2", "--folder", episode.path},
        {"frames", "--start", "2", "--end", "1", "--folder", episode.path},
        {"frames", "--start", "2", "--folder", episode.path},
    };
    for (const auto& arguments : cases) {
        auto outcome = runEngine(arguments);
        EXPECT_TRUE(isOneErrorLine(outcome)) << arguments[1] << " " << arguments[2] << ": " << outcome.err;
    }
    // No case may create the frames folder, so every check runs before any still is written.
    EXPECT_FALSE(fs::exists(fs::path(episode.path) / "frames"));
}

// The first run checks a clean plan: exit 0 and a single "no problems" line.
TEST(ValidateCommand, CleanPlanPassesAndFindingsComeOneALine) {
    EpisodeFixture episode;
    episode.writeClips(EpisodeFixture::cleanPlan());
    auto clean = runEngine({"validate", episode.path});
    EXPECT_EQ(clean.code, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "clips.json: no problems\n");

    ClipPlan bad = EpisodeFixture::cleanPlan();
    // An empty hook and a score of 150 give two errors. The path is printed in the file's own key
    // spelling, hook_score.
    bad.clips[0].hook = "";
    bad.clips[0].hookScore = 150;
    episode.writeClips(bad);
    CopyFile copy;
    // copy.json names clip c99, which clips.json lacks, so it gets its own error.
    copy.clips = {{"c99", {}}};
    VantrelJSON::write(copy, episode.folder.copyFile());

    auto findings = runEngine({"validate", "--folder", episode.path});
    // Findings go to stdout per file with counts, exit code 1, and a stderr line totalling all 3
    // errors.
    EXPECT_EQ(findings.code, 1);
    EXPECT_EQ(findings.out, "clips.json: 2 errors, 0 warnings\n"
                            "error: $.clips[0].hook: is empty\n"
                            "error: $.clips[0].hook_score: must be 0 to 100\n"
                            "copy.json: 1 error, 0 warnings\n"
                            "error: $.clips[0].id: no clip c99 in clips.json\n");
    EXPECT_EQ(findings.err, "Error: 3 errors to fix.\n");
}

TEST(ValidateCommand, BRollComesFromTheEpisodeTheUsersBRollFolderOrTheBrandFolder) {
    EpisodeFixture episode;
    test::TemporaryFolder elsewhere;
    // The B-roll folder is set to elsewhere/Footage. XDG_DATA_HOME puts the Brand folder at
    // elsewhere/data/Vantrel/Brand.
    const test::ScopedEnvironment broll("VANTREL_BROLL_FOLDER", (elsewhere / "Footage").string());
    const test::ScopedEnvironment data("XDG_DATA_HOME", (elsewhere / "data").string());
    ClipPlan plan = EpisodeFixture::cleanPlan();
    const auto item = [](const char* id, fs::path file) {
        return BRoll{id, 0.5, 1.5, BRoll::Mode::fill, file.string(), 0};
    };
    // Only the fourth item, under Downloads, lies outside all three allowed folders, hence the
    // single error at broll[3].
    plan.clips[0].broll = {item("own", elsewhere / "Footage/city.mov"),
                           item("episode", fs::path(episode.path) / "broll/a.mov"),
                           item("brand", elsewhere / "data/Vantrel/Brand/logo.mov"),
                           item("outside", elsewhere / "Downloads/x.mov")};
    episode.writeClips(plan);
    const auto outcome = runEngine({"validate", episode.path});
    EXPECT_EQ(outcome.out, "clips.json: 1 error, 0 warnings\n"
                           "error: $.clips[0].broll[3].file: must be inside the episode folder, the B-roll folder "
                           "or the Brand folder\n");
}

TEST(ValidateCommand, BrokenOrMissingDocuments) {
    EpisodeFixture episode;
    auto missing = runEngine({"validate", episode.path});
    EXPECT_TRUE(isOneErrorLine(missing)) << missing.err;

    // Truncated JSON is a finding in clips.json, not a refusal. The check on the newline after
    // "error: $" proves the report is exactly one error line.
    test::writeFile(episode.folder.clipsFile(), "{\"version\": 1, \"clips\": [");
    auto broken = runEngine({"validate", episode.path});
    EXPECT_EQ(broken.code, 1);
    EXPECT_TRUE(broken.out.starts_with("clips.json: 1 error, 0 warnings\nerror: $")) << broken.out;
    EXPECT_EQ(broken.out.find('\n', broken.out.find("error: $")), broken.out.size() - 1) << broken.out;
}

TEST(StyleCommand, ShortFormNamesTheKeysOfStyleJson) {
    EpisodeFixture episode;
    // Short form: one line per section, naming style.json keys with their values.
    auto outcome = runEngine({"style", episode.path});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("captions: "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(" font=\"Inter Bold\""), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(" text_color=#FFFFFF"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("\nlayout: auto\n"), std::string::npos) << outcome.out;
    for (const char* section : {"hook: ", "logo: ", "cleanup: "})
        EXPECT_NE(outcome.out.find(std::string("\n") + section), std::string::npos) << section;

    // "captions" holding a number is refused with one error line.
    test::writeFile(episode.folder.styleFile(), "{\"captions\": 3}");
    EXPECT_TRUE(isOneErrorLine(runEngine({"style", episode.path})));
}

TEST(EngineProgram, AgentCommandsRunInTheEpisodeFolder) {
    EpisodeFixture episode;
    episode.writeClips(EpisodeFixture::cleanPlan());
    const auto vantrel = test::binFolder() / "vantrel";
    // No folder argument: the working directory is the episode.
    auto locate = test::runProgram(vantrel, {"locate", "yeah it never works"}, episode.path);
    EXPECT_EQ(locate.exitCode, 0) << locate.err;
    EXPECT_EQ(locate.out, "1.6 2.4 S2 Yeah it never works.\n");

    auto validate = test::runProgram(vantrel, {"validate", "."}, episode.path);
    EXPECT_EQ(validate.exitCode, 0) << validate.err;

    auto frames = test::runProgram(vantrel, {"frames", "1"}, episode.path);
    EXPECT_EQ(frames.exitCode, 0) << frames.err;
    // The printed still path is relative to the working directory.
    EXPECT_TRUE(frames.out.starts_with("frames/frame-0000")) << frames.out;

    // A time that does not parse prints nothing on stdout and one error on stderr.
    auto bad = test::runProgram(vantrel, {"transcript", "--start", "abc", "--end", "2"}, episode.path);
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_EQ(bad.out, "");
    EXPECT_TRUE(bad.err.starts_with("Error: --start: \"abc\" is not a time")) << bad.err;
}
