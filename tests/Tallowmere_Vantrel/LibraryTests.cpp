/*
 * Exercises the episode library layer: deriveStatus's precedence over step phases and counts,
 * scanEpisodes over a folder of hand-written episode folders, the on-disk size of a folder, and
 * the texts shown on a row. Fixture helpers write project.json, clips.json, schedule.json and
 * plain files under a temporary folder, and scanEpisodes reads them back into EpisodeSummary rows.
 * withSteps turns a step-to-phase map into the ProjectInfo that deriveStatus takes.
 */
#include "EpisodeFixtures.h"

#include "Library/EpisodeStatus.h"
#include "Library/EpisodeSummary.h"

#include <QDir>
#include <gtest/gtest.h>

#include <fstream>

using namespace vantrel;
using vantrel::test::qpath;
using vantrel::test::writeJson;

namespace {
using P = StepState::Phase;
// Every listed step gets the given phase, with its other StepState fields zero or empty; steps not
// listed are absent from the map.
ProjectInfo withSteps(const std::map<std::string, P>& phases) {
    ProjectInfo info;
    for (const auto& [step, phase] : phases) info.steps[step] = StepState{phase, 0, std::nullopt, {}};
    return info;
}
} // namespace

TEST(EpisodeStatusRule, FirstMatchingLineDecides) {
    using S = EpisodeStatus;
    struct Case {
        const char* name;
        std::map<std::string, P> steps;
        int clips;
        bool rendering;
        int scheduled;
        int posted;
        bool exported;
        S expected;
    };
    // The rows show this precedence: a failed transcribe, plan or render step wins over
    // everything, then a paused plan, then a running transcription. A pending transcription is
    // NotStarted only without clips. The rendering flag beats scheduled, posted and exported,
    // scheduled beats posted, and posted beats exported. Failures of analyse and write are
    // ignored.
    const std::vector<Case> cases{
        {"transcribe failed beats a paused plan", {{"transcribe", P::failed}, {"plan", P::paused}}, 0, false, 0, 0, false, S::Attention},
        {"plan failed", {{"plan", P::failed}}, 3, false, 0, 0, false, S::Attention},
        {"render failed", {{"render", P::failed}}, 3, false, 0, 0, false, S::Attention},
        {"paused plan beats running transcription", {{"plan", P::paused}, {"transcribe", P::running}}, 0, false, 0, 0, false, S::Paused},
        {"transcribing", {{"transcribe", P::running}}, 0, false, 0, 0, false, S::Transcribing},
        {"pending without clips", {{"transcribe", P::pending}}, 0, false, 0, 0, false, S::NotStarted},
        {"pending with clips goes on", {{"transcribe", P::pending}}, 2, false, 0, 0, false, S::Ready},
        {"planning", {{"transcribe", P::done}, {"plan", P::running}}, 0, false, 0, 0, false, S::Planning},
        {"rendering", {{"transcribe", P::done}}, 2, true, 1, 1, true, S::Rendering},
        {"posted, even when exported", {}, 2, false, 0, 1, true, S::Posted},
        {"scheduled beats posted", {}, 2, false, 1, 2, false, S::Scheduled},
        {"exported without clips", {}, 0, false, 0, 0, true, S::Exported},
        {"no clips", {{"transcribe", P::done}}, 0, false, 0, 0, false, S::Idle},
        {"analyse and write failures are not looked at", {{"analyse", P::failed}, {"write", P::failed}}, 1, false, 0, 0, false, S::Ready},
        {"absent steps never match", {}, 1, false, 0, 0, false, S::Ready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deriveStatus(withSteps(c.steps), c.clips, c.rendering, c.scheduled, c.posted, c.exported), c.expected);
    }
}

TEST(EpisodeStatusRule, LabelsAreTheDisplayedWords) {
    EXPECT_EQ(label(EpisodeStatus::Planning), "Finding clips");
    EXPECT_EQ(label(EpisodeStatus::Attention), "Needs attention");
    EXPECT_EQ(label(EpisodeStatus::NotStarted), "Not started");
}

TEST(EpisodeLibraryScan, HandMadeFoldersGiveTheirRowsAndStatuses) {
    test::TemporaryFolder root;
    const std::map<std::string, std::string> done{
        {"transcribe", "done"}, {"analyse", "done"}, {"plan", "done"}, {"render", "done"}, {"write", "done"}};

    // Each folder's update time is one day earlier than the one written before it, and the rows
    // must come back newest first in that same order.
    writeJson(root / "Fresh" / "project.json", test::projectRecord("Fresh", {{"transcribe", "pending"}}, "2026-03-05T00:00:00Z"));
    writeJson(root / "Idle" / "project.json", test::projectRecord("Idle", done, "2026-03-04T00:00:00Z"));
    writeJson(root / "Planned" / "project.json", test::projectRecord("Planned", done, "2026-03-03T00:00:00Z"));
    using C = ClipStatus;
    using Post = ScheduledPost::State;
    test::writeClips(root / "Planned" / "clips.json", {C::planned, C::rendered, C::rendered});
    // Two posted, one scheduled and one draft post: the draft counts toward neither total.
    test::writeSchedule(root / "Planned" / "schedule.json", {Post::posted, Post::posted, Post::scheduled, Post::draft});
    writeJson(root / "Damaged" / "project.json", test::projectRecord("Damaged", done, "2026-03-02T00:00:00Z"));
    test::writeClips(root / "Damaged" / "clips.json", {C::rendering});
    // An unreadable schedule leaves the row in place with zero scheduled and posted counts.
    test::writeFile(root / "Damaged" / "schedule.json", "{ not json");
    // A folder whose name starts with a dot is still scanned; its row is expected with the title
    // Hidden.
    writeJson(root / ".hidden" / "project.json", test::projectRecord("Hidden", done, "2026-03-01T00:00:00Z"));
    test::writeFile(root / "Exported" / ".exported", "");
    writeJson(root / "Exported" / "project.json", test::projectRecord("Exported", done, "2026-02-01T00:00:00Z"));
    // Not episodes: a stray file, a folder without project.json, one whose record lacks a key.
    test::writeFile(root / "stray.txt", "x");
    std::filesystem::create_directories(root / "Empty");
    auto broken = test::projectRecord("Broken", done);
    // Removing the agent key is enough for the folder to be skipped.
    broken.erase("agent");
    writeJson(root / "Broken" / "project.json", broken);

    const auto rows = scanEpisodes(qpath(root.path()));
    ASSERT_EQ(rows.size(), 6u);
    std::vector<QString> titles;
    for (const auto& row : rows) titles.push_back(row.title);
    EXPECT_EQ(titles, (std::vector<QString>{"Fresh", "Idle", "Planned", "Damaged", "Hidden", "Exported"}));

    EXPECT_EQ(rows[0].status, EpisodeStatus::NotStarted);
    EXPECT_EQ(rows[1].status, EpisodeStatus::Idle);
    EXPECT_EQ(rows[1].clipCount, 0);
    // Scheduled beats posted in the status, yet publishText reports the 2 posted clips.
    EXPECT_EQ(rows[2].status, EpisodeStatus::Scheduled);
    EXPECT_EQ(rows[2].clipCount, 3);
    EXPECT_EQ(rows[2].renderedCount, 2);
    EXPECT_EQ(rows[2].scheduledCount, 1);
    EXPECT_EQ(rows[2].postedCount, 2);
    EXPECT_EQ(rows[2].publishText(), "2 posted");
    // The single clip in the rendering state is what makes this row Rendering.
    EXPECT_EQ(rows[3].status, EpisodeStatus::Rendering);
    EXPECT_EQ(rows[3].scheduledCount, 0);
    EXPECT_EQ(rows[3].postedCount, 0);
    EXPECT_EQ(rows[5].status, EpisodeStatus::Exported);
    EXPECT_TRUE(rows[5].exported);
    EXPECT_EQ(rows[5].publishText(), "Exported to a folder");
    EXPECT_EQ(rows[0].duration, 3.0);
    EXPECT_EQ(rows[0].url, qpath(root / "Fresh"));
}

TEST(EpisodeLibraryScan, AMissingRootIsMadeAndEqualTimesKeepTheListingOrder) {
    test::TemporaryFolder folder;
    const auto root = folder / "not" / "yet";
    // Scanning a root that does not exist returns nothing and creates the folder.
    EXPECT_TRUE(scanEpisodes(qpath(root)).empty());
    EXPECT_TRUE(std::filesystem::is_directory(root));

    for (const char* name : {"b", "a", "c"}) writeJson(root / name / "project.json", test::projectRecord(name, {}));
    // The unsorted directory listing, hidden folders included, is the reference order when update
    // times tie.
    QStringList listed = QDir(qpath(root)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    const auto rows = scanEpisodes(qpath(root));
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].title, listed[i]);
}

TEST(EpisodeLibraryScan, SizeOnDiskSkipsSymbolicLinks) {
    test::TemporaryFolder folder;
    const auto big = folder / "big.bin";
    {
        // Four 1 MiB blocks make a 4 MiB file outside the episode folder.
        std::ofstream out(big, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 4; ++i) out << block;
    }
    const auto episode = folder / "Episode";
    test::writeFile(episode / "small.txt", std::string(10, 'y'));
    const auto before = folderBytesOnDisk(qpath(episode));
    std::filesystem::create_symlink(big, episode / "source.mp4");
    // The link's target is not counted: after a link to the 4 MiB file is added, the size still
    // equals the size before.
    EXPECT_EQ(folderBytesOnDisk(qpath(episode)), before);
    EXPECT_GT(before, 0);
    // Only bounds are checked for the 10-byte file, since the reported size need not equal its
    // byte count.
    EXPECT_LT(before, 1 << 20);
    // A missing folder measures 0 rather than failing.
    EXPECT_EQ(folderBytesOnDisk(qpath(folder / "missing")), 0);
}

TEST(EpisodeRowTexts, CountsAndPublishing) {
    EpisodeSummary row;
    // Zero clips has its own text, and one clip is singular.
    const std::vector<std::pair<int, QString>> clips{{0, "No clips yet"}, {1, "1 clip"}, {2, "2 clips"}};
    for (const auto& [count, text] : clips) {
        row.clipCount = count;
        EXPECT_EQ(row.clipsText(), text);
    }
    EXPECT_EQ(row.publishText(), "Not scheduled");
    row.scheduledCount = 3;
    EXPECT_EQ(row.publishText(), "3 scheduled");
}

TEST(EpisodeRowTexts, ByteCountsInDecimalUnits) {
    const std::vector<std::pair<std::int64_t, QString>> cases{
        {0, "Zero KB"},         {1, "1 byte"},          {999, "999 bytes"},      {1'500, "2 KB"},
        {999'600, "1 MB"},      {1'500'000, "1.5 MB"}, {123'456'789, "123.5 MB"}, {2'345'678'901, "2.35 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(byteCountText(bytes), text) << bytes;
}
