/*
 * Tests Exporter::exportEpisode, which reads an episode folder's documents and writes an export
 * folder named after the episode under the destination. It returns each written path in order and,
 * when given a Report, records the export folder and the parts it left out. The Episode fixture
 * saves project.json and clips.json in a temporary folder, and render() writes small text files at
 * a clip's render and SRT paths. The five-flag options choose which parts are written, and an
 * empty brace list writes them all. Further tests cover clip ordering and naming, name sanitising,
 * copy texts, chapter times, and unreadable or unsafe documents.
 */
#include "Export/CopyTexts.h"
#include "Export/Exporter.h"
#include "Model/ClipPlan.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectInfo.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

// Start and end default to 1–2 s, and a clip without a score passes nullopt.
Clip clip(std::string id, std::string hook, std::optional<std::string> title, std::optional<int> score,
          double start = 1, double end = 2) {
    Clip c;
    c.id = std::move(id);
    c.hook = std::move(hook);
    c.title = std::move(title);
    c.hookScore = score;
    c.start = start;
    c.end = end;
    return c;
}

// A hand-made episode folder with project.json and clips.json.
struct Episode {
    test::TemporaryFolder root;
    ProjectFolder project{root / "episode"};
    fs::path destination = root / "out";

    // project.save needs a source, so the info gets a file name, frame rate, size and duration.
    Episode(const std::string& title, std::vector<Clip> clips) {
        fs::create_directories(project.url());
        ProjectInfo info;
        info.id = "ID";
        info.title = title;
        info.source.file = "source.mp4";
        info.source.fps = 25;
        info.source.width = 640;
        info.source.height = 360;
        info.source.duration = 60;
        project.save(info);
        ClipPlan plan;
        plan.clips = std::move(clips);
        VantrelJSON::write(plan, project.clipsFile());
    }

    void render(const std::string& id, bool withSrt = true) {
        test::writeFile(project.renderFile(id), "video of " + id);
        if (withSrt) test::writeFile(project.srtFile(id), "captions of " + id);
    }

    // Paths are made relative to the destination so that expectations read like "Show/Clips/…".
    std::vector<std::string> relative(const std::vector<fs::path>& written) const {
        std::vector<std::string> names;
        for (const auto& path : written) names.push_back(fs::relative(path, destination).string());
        return names;
    }
};

} // namespace

TEST(Exporter, NothingTickedStillMakesTheFolderAndTheMarker) {
    Episode episode("My Show", {clip("c01", "Hook", {}, 50)});
    episode.render("c01");
    // With every flag false, nothing is returned, yet the export folder is still created and a
    // .exported marker is left in the episode folder.
    const auto written = Exporter::exportEpisode(episode.project, episode.destination, {false, false, false, false, false});
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(fs::is_directory(episode.destination / "My Show"));
    EXPECT_TRUE(fs::exists(episode.project.url() / ".exported"));
}

TEST(Exporter, ClipsAreNumberedInHookScoreOrder) {
    Episode episode("Show", {clip("c01", "Eighty", {}, 80), clip("c02", "None", {}, std::nullopt),
                             clip("c03", "Ninety-five", {}, 95), clip("c04", "Same", std::string("Same"), 80),
                             clip("c05", "Twin", std::string("Same"), 80)});
    for (const char* id : {"c01", "c02", "c03", "c05"}) episode.render(id, std::string(id) != "c03");
    // Rank follows hook score, highest first. c03 (95) is 01; c01, c04 and c05 (all 80) keep their
    // clips.json order as 02–04; the unscored c02 is last. c04 has no render, so 03 is skipped and
    // no number shifts. c03 has no SRT, so it gets no caption file. A title, when present, names
    // the file instead of the hook.
    const auto written = Exporter::exportEpisode(episode.project, episode.destination, {true, true, false, false, false});
    EXPECT_EQ(episode.relative(written), (std::vector<std::string>{
                                             "Show/Clips/01 - Ninety-five.mp4",
                                             "Show/Clips/02 - Eighty.mp4",
                                             "Show/Captions/02 - Eighty.srt",
                                             "Show/Clips/04 - Same.mp4",
                                             "Show/Captions/04 - Same.srt",
                                             "Show/Clips/05 - None.mp4",
                                             "Show/Captions/05 - None.srt",
                                         }));
    // The file numbered 02 holds c01's render, confirming the numbers come from rank, not from the
    // clip id.
    EXPECT_EQ(test::readFile(episode.destination / "Show/Clips/02 - Eighty.mp4"), "video of c01");
}

TEST(Exporter, NamesAreSafeAndExportingAgainReplacesOnlyItsOwnFiles) {
    Episode episode("  ..  ", {clip("c01", "x", std::string("Q&A: part 1/2"), 1), clip("c02", " . . ", {}, 0)});
    episode.render("c01");
    episode.render("c02", false);
    test::writeFile(episode.destination / "Clip/Clips/01 - Q&A- part 1-2.mp4", "old");
    test::writeFile(episode.destination / "Clip/notes.txt", "mine");
    Exporter::Report report;
    // A title of spaces and dots leaves nothing usable, so the folder is named "Clip", and so is
    // clip c02 with hook " . . ". Within "Q&A: part 1/2", the colon and slash become dashes. The
    // old file with the same name is replaced, while notes.txt is left alone.
    const auto written =
        Exporter::exportEpisode(episode.project, episode.destination, {true, false, false, false, false}, &report);
    EXPECT_EQ(episode.relative(written),
              (std::vector<std::string>{"Clip/Clips/01 - Q&A- part 1-2.mp4", "Clip/Clips/02 - Clip.mp4"}));
    // The export folder, not the folder of its first file.
    EXPECT_EQ(report.folder, episode.destination / "Clip");
    EXPECT_EQ(test::readFile(episode.destination / "Clip/Clips/01 - Q&A- part 1-2.mp4"), "video of c01");
    EXPECT_EQ(test::readFile(episode.destination / "Clip/notes.txt"), "mine");
    // Captions were not selected, so no Captions folder is made even though c01 has an SRT.
    EXPECT_FALSE(fs::exists(episode.destination / "Clip/Captions"));
}

TEST(Exporter, WithoutRendersNoClipsFolderAndWithoutTranscriptNoTimeline) {
    Episode episode("Show", {clip("c01", "Hook", {}, 1)});
    // With default options, nothing is rendered and there is no transcript, so neither the Clips
    // folder nor the timeline file appears.
    const auto written = Exporter::exportEpisode(episode.project, episode.destination);
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(fs::exists(episode.destination / "Show/Clips"));
    EXPECT_FALSE(fs::exists(episode.destination / "Show/Show.fcpxml"));
}

TEST(Exporter, AnIdThatIsNotSafeIsNeverUsedAsAPath) {
    Episode episode("Show", {clip("../../escape", "Hook", {}, 1), clip("c02", "Fine", {}, 0)});
    episode.render("c02");
    const auto written = Exporter::exportEpisode(episode.project, episode.destination, {true, false, false, false, false});
    // The unsafe clip is skipped but still holds rank 01, so the other clip is written as 02.
    EXPECT_EQ(episode.relative(written), std::vector<std::string>{"Show/Clips/02 - Fine.mp4"});
}

TEST(Exporter, FullExportListsFilesInOrder) {
    Episode episode("Show", {clip("c01", "First hook", std::string("First"), 90, 0.0, 1.0)});
    episode.render("c01");
    CopyFile copy;
    copy.clips = {{"c01", {{Platform::youtube, std::string("YT title"), "Caption", {"ai", "#pod"}}}}};
    copy.episode.titles = {"One", "Two"};
    copy.episode.description = "About it";
    copy.episode.chapters = {{0, "Intro"}, {59.5, "Main"}, {3725.4, "Late"}};
    copy.episode.thread = {"first", "second"};
    copy.episode.newsletterSubject = "Subject";
    copy.episode.newsletter = "Body";
    VantrelJSON::write(copy, episode.project.copyFile());
    Transcript transcript;
    transcript.duration = 60;
    transcript.words = {{"hello", 0.1, 0.5, {}, {}, {}}, {"there", 0.6, 0.9, {}, {}, {}}};
    episode.project.save(transcript);
    test::writeFile(episode.project.thumbnailImageFile(), "png");

    const auto written = Exporter::exportEpisode(episode.project, episode.destination);
    // Files come in a fixed order: clips, captions, nine copy files, the two timelines and then
    // the thumbnail. Every platform file is written even when only YouTube has copy for the clip.
    EXPECT_EQ(episode.relative(written),
              (std::vector<std::string>{"Show/Clips/01 - First.mp4", "Show/Captions/01 - First.srt",
                                        "Show/Copy/youtube.md", "Show/Copy/tiktok.md", "Show/Copy/instagram.md",
                                        "Show/Copy/linkedin.md", "Show/Copy/titles-and-description.md",
                                        "Show/Copy/show-notes.md", "Show/Copy/chapters.txt", "Show/Copy/newsletter.md",
                                        "Show/Copy/x-thread.md", "Show/Show.fcpxml", "Show/Show (Premiere).xml",
                                        "Show/Thumbnail.png"}));
    const fs::path out = episode.destination / "Show/Copy";
    // The tag "ai" gains a hash, while "#pod" keeps its single one.
    EXPECT_EQ(test::readFile(out / "youtube.md"),
              "# YouTube Shorts\n\n## Clip 1: First\n\n**Title:** YT title\n\nCaption\n\n#ai #pod\n");
    EXPECT_EQ(test::readFile(out / "linkedin.md"), "# LinkedIn\n");
    EXPECT_EQ(test::readFile(out / "titles-and-description.md"),
              "# Episode titles\n\n- One\n- Two\n\n# Description\n\nAbout it\n");
    // 59.5 s rounds to 1:00, and the hour field appears only for 3725.4 s.
    EXPECT_EQ(test::readFile(out / "chapters.txt"), "0:00 Intro\n1:00 Main\n1:02:05 Late\n");
    EXPECT_EQ(test::readFile(out / "newsletter.md"), "# Subject\n\nBody\n");
    EXPECT_EQ(test::readFile(out / "x-thread.md"), "1/2\nfirst\n\n2/2\nsecond\n");
    // The timeline's project is named by the clip's rank and title.
    EXPECT_NE(test::readFile(episode.destination / "Show/Show.fcpxml").find("<project name=\"01 First\">"),
              std::string::npos);
}

TEST(Exporter, ChapterTimesAreWholeNonNegativeSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},      {59.5, "1:00"},          {3599.4, "59:59"},        {3725.4, "1:02:05"},
        {-5, "0:00"},     {-0.4, "0:00"},          {std::nan(""), "0:00"},   {-1e300, "0:00"},
        {1e300, "277777777:46:40"},
    };
    // Seconds round to the nearest whole second, so 3599.4 gives 59:59. Negative, NaN and huge
    // negative values print 0:00. 1e300 is capped at 10^12 seconds, which is 277777777 h 46 min 40
    // s.
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Exporter::chapterTime(seconds), text) << seconds;
}

TEST(Exporter, EmptyEpisodeCopyFiles) {
    const auto files = Exporter::copyTexts(CopyFile{}, {});
    // An empty CopyFile still yields all nine copy files; chapters.txt, the seventh, is then just
    // a newline.
    ASSERT_EQ(files.size(), 9u);
    EXPECT_EQ(files[6].first, "chapters.txt");
    EXPECT_EQ(files[6].second, "\n");
    EXPECT_EQ(files[8].second, "\n");
}

TEST(Exporter, BrokenDocumentsFailBeforeWritingAnything) {
    Episode episode("Show", {});
    test::writeFile(episode.project.clipsFile(), "{not json");
    // The broken clips.json throws DocumentError before the destination folder or the .exported
    // marker exists.
    EXPECT_THROW(Exporter::exportEpisode(episode.project, episode.destination), DocumentError);
    EXPECT_FALSE(fs::exists(episode.destination));
    EXPECT_FALSE(fs::exists(episode.project.url() / ".exported"));
}

// A wanted part whose document no longer reads is left out, and said so; the
// rest is written, and a part not wanted is not reported.
TEST(Exporter, UnreadableCopyOrTranscriptIsLeftOutAndSaid) {
    Episode episode("Show", {clip("c01", "Hook", {}, 1)});
    episode.render("c01");
    test::writeFile(episode.project.copyFile(), R"({"version": 1, "episode": {"titles": 7}, "clips": []})");
    // copy.json parses but has a number where the titles list belongs, so the report names the
    // JSON path $.episode.titles. The transcript fails to parse at all, yet the clip, its captions
    // and the thumbnail are still written.
    test::writeFile(episode.project.transcriptFile(), "{not json");
    test::writeFile(episode.project.thumbnailImageFile(), "png");

    Exporter::Report report;
    const auto written = Exporter::exportEpisode(episode.project, episode.destination, {}, &report);
    // leftOut refers into report, so it sees the report's reset and later exports without being
    // taken again.
    const auto& leftOut = report.leftOut;
    EXPECT_EQ(episode.relative(written), (std::vector<std::string>{"Show/Clips/01 - Hook.mp4",
                                                                   "Show/Captions/01 - Hook.srt", "Show/Thumbnail.png"}));
    EXPECT_FALSE(fs::exists(episode.destination / "Show/Copy"));
    ASSERT_EQ(leftOut.size(), 2u);
    EXPECT_TRUE(leftOut[0].starts_with("Left out the Copy folder: copy.json couldn't be read at $.episode.titles: "))
        << leftOut[0];
    EXPECT_TRUE(leftOut[1].starts_with("Left out the editing timelines: transcript.json couldn't be read")) << leftOut[1];

    // With only clips and captions wanted, the unreadable copy and transcript are not reported.
    report = {};
    (void)Exporter::exportEpisode(episode.project, episode.destination, {true, true, false, false, false}, &report);
    EXPECT_TRUE(leftOut.empty());

    // Missing documents are nothing to report: the sheet already says "Not written yet".
    fs::remove(episode.project.copyFile());
    fs::remove(episode.project.transcriptFile());
    (void)Exporter::exportEpisode(episode.project, episode.destination, {}, &report);
    // Missing documents, unlike unreadable ones, are not reported.
    EXPECT_TRUE(leftOut.empty());
}

// project.json is the agent's to change: timelines never point outside the episode.
TEST(Exporter, ASourceNamedOutsideTheEpisodeGetsNoTimelines) {
    Episode episode("Show", {clip("c01", "Hook", {}, 1)});
    Transcript transcript;
    transcript.duration = 60;
    transcript.words = {{"hello", 1.1, 1.5, {}, {}, {}}};
    episode.project.save(transcript);
    ProjectInfo info = episode.project.loadInfo();
    info.source.file = "../../elsewhere/secret.mp4";
    episode.project.save(info);

    Exporter::Report report;
    // Nothing is written, because no clip is rendered and the timelines are refused for the source
    // path that leaves the episode folder.
    const auto written = Exporter::exportEpisode(episode.project, episode.destination, {}, &report);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(report.leftOut, std::vector<std::string>{"Left out the editing timelines: project.json names the source "
                                                "\"../../elsewhere/secret.mp4\", which isn't a file in the episode folder."});
}
