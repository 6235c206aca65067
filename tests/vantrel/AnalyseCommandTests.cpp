/*
 * Checks the analyse command through runEngine: it takes an episode folder and an optional
 * --start/--end span, reports progress lines on stderr and writes analysis.json. A span already
 * covered by the recorded analysis is skipped and leaves the file byte for byte unchanged. Without
 * a span the whole source, by the duration in project.json, is analysed. Each refused argument
 * list must exit non-zero with a single "Error: " line and write no analysis.json.
 */
#include "EpisodeFixture.h"
#include "Analysis/VisualAnalysis.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

using vantrel::testing::Outcome;

// Puts the command name in front, so callers pass only its arguments.
Outcome analyse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "analyse");
    return vantrel::testing::runEngine(std::move(arguments));
}

struct Episode {
    test::TemporaryFolder folder;
    Episode() {
        fs::copy_file(test::media("tiny.mp4"), folder / "tiny.mp4");
        ProjectInfo info;
        info.id = "TEST";
        info.title = "T";
        info.source.file = "tiny.mp4";
        // This duration sets the span of a whole analysis, 0 to 3.
        info.source.duration = 3;
        ProjectFolder(folder.path()).save(info);
    }
    std::string path() const { return folder.path().string(); }
};

} // namespace

TEST(AnalyseCommand, WritesTheAnalysisWithProgressAndSkipsACoveredSpan) {
    Episode episode;
    const Outcome first = analyse({episode.path(), "--start", "1", "--end", "2"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_NE(first.err.find("progress 0.063 Finding who is on camera\n"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find(" Tracking faces\n"), std::string::npos);
    EXPECT_TRUE(first.err.ends_with("progress 1.000 Analysed\n")) << first.err;

    const auto analysis = VantrelJSON::read<VisualAnalysis>(episode.folder / "analysis.json");
    // The requested 1–2 is recorded as 0.5–2.5, half a second wider on each side.
    EXPECT_EQ(analysis.analysed, (std::vector<TimeSpan>{{0.5, 2.5}}));
    EXPECT_EQ(analysis.samples.size(), 20u);
    EXPECT_EQ(analysis.contentMaps.size(), 1u);

    const std::string bytes = test::readFile(episode.folder / "analysis.json");
    // 0.55–2.45 lies inside the recorded 0.5–2.5, so only the final progress line appears and the
    // file stays unchanged.
    const Outcome again = analyse({episode.path(), "--start", "0.55", "--end", "2.45"});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.err, "progress 1.000 Analysed\n");
    EXPECT_EQ(test::readFile(episode.folder / "analysis.json"), bytes);

    // Without a span the whole source is analysed.
    const Outcome whole = analyse({episode.path()});
    ASSERT_EQ(whole.code, 0) << whole.err;
    // A whole run leaves one span, 0–3, in place of the earlier 0.5–2.5.
    EXPECT_EQ(VantrelJSON::read<VisualAnalysis>(episode.folder / "analysis.json").analysed,
              (std::vector<TimeSpan>{{0, 3}}));
}

TEST(AnalyseCommand, RefusesBadArgumentsWithOneErrorLine) {
    Episode episode;
    // Refused: no folder, no folder with a start, a start or end alone, a non-number, a comma
    // decimal, a reversed span, a repeated --start, nan, --clip, and a missing folder.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"--start", "1"},
        {episode.path(), "--start", "1"},
        {episode.path(), "--end", "1"},
        {episode.path(), "--start", "1", "--end", "x"},
        {episode.path(), "--start", "1,5", "--end", "3"},
        {episode.path(), "--start", "3", "--end", "1"},
        {episode.path(), "--start", "1", "--start", "2"},
        {episode.path(), "--start", "nan", "--end", "2"},
        {episode.path(), "--clip", "c1"},
        {(episode.folder / "missing").string(), "--start", "1", "--end", "2"},
    };
    for (const auto& arguments : cases) {
        const Outcome outcome = analyse(arguments);
        EXPECT_NE(outcome.code, 0);
        EXPECT_TRUE(outcome.err.starts_with("Error: ")) << outcome.err;
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    }
    EXPECT_FALSE(fs::exists(episode.folder / "analysis.json"));
}
