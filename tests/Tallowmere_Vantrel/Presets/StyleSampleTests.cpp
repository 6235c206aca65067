// Which real clip presets are shown on: the poster's sample from the newest
// episode (cached for 30 seconds) and the editor's samples.

#include "StyleEpisode.h"

#include "Presets/StyleSample.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Episodes without a source video: the lookups read documents only.
std::filesystem::path sampleEpisode(const std::filesystem::path& root, const std::string& name, const std::string& updated,
                              const std::vector<test::SampleClip>& clips, bool transcript = true) {
    // Writes only the project record, an optional transcript and a clip plan whose clips end at 2
    // seconds. Leaving out the transcript makes an episode the lookups must pass over.
    const auto folder = root / name;
    test::writeJson(folder / "project.json", test::projectRecord(name, {{"transcribe", "done"}}, updated));
    const ProjectFolder project(folder);
    if (transcript) project.save(test::timedTranscript(4));
    ClipPlan plan;
    for (const auto& sample : clips) {
        Clip clip;
        clip.id = sample.id;
        clip.end = 2;
        clip.hookScore = sample.hookScore;
        plan.clips.push_back(clip);
    }
    project.save(plan);
    return folder;
}

// Replaces StyleSample's clock with a time the test moves by hand, and clears the cache on entry
// and exit so no cached lookup leaks between tests. An empty function restores the default clock.
struct FixedClock {
    std::chrono::steady_clock::time_point now{};
    FixedClock() {
        StyleSample::clearCache();
        StyleSample::setClock([this] { return now; });
    }
    ~FixedClock() {
        StyleSample::setClock({});
        StyleSample::clearCache();
    }
};

} // namespace

TEST(StyleSample, TheNewestEpisodeWithClipsTranscriptAndInfoGivesItsBestClip) {
    test::TemporaryFolder root;
    sampleEpisode(root.path(), "a-older", "2026-01-01T00:00:00Z", {{"c01", 50}});
    sampleEpisode(root.path(), "z-newer", "2026-02-01T00:00:00Z", {{"c01", std::nullopt}, {"c02", 90}, {"c03", 90}});
    sampleEpisode(root.path(), "newest-no-transcript", "2026-03-01T00:00:00Z", {{"c01", 99}}, false);
    sampleEpisode(root.path(), "newest-no-clips", "2026-03-02T00:00:00Z", {});
    test::writeFile(root / "notes.txt", "not an episode");
    std::filesystem::create_directories(root / ".hidden");
    // The two newest folders lack a transcript or clips, and the text file and the dot folder are
    // skipped, so z-newer is the newest that qualifies. Its unscored c01 loses to the two clips
    // scored 90.
    const auto sample = StyleSample::scan(root.path());
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->folder.filename(), "z-newer");
    EXPECT_EQ(sample->clip.id, "c02"); // the earlier of two equal scores
    // A missing root gives no sample instead of an error.
    EXPECT_FALSE(StyleSample::scan(root / "missing"));
}

// The highest score wins, and when no clip is scored the first clip is returned. Between -5 and
// -1, the -1 wins.
TEST(StyleSample, UnscoredClipsGiveTheFirst) {
    EXPECT_EQ(bestSampleClip({}), std::nullopt);
    Clip a, b;
    a.id = "a";
    b.id = "b";
    EXPECT_EQ(bestSampleClip({a, b})->id, "a");
    b.hookScore = -1;
    a.hookScore = -5;
    EXPECT_EQ(bestSampleClip({a, b})->id, "b");
}

TEST(StyleSample, TheLookupIsKeptForThirtySeconds) {
    FixedClock clock;
    test::TemporaryFolder root;
    // The first lookup finds nothing and caches that empty answer.
    EXPECT_FALSE(StyleSample::latest(root.path()));
    sampleEpisode(root.path(), "made-since", "2026-02-01T00:00:00Z", {{"c01", 1}});
    clock.now += std::chrono::seconds(29);
    EXPECT_FALSE(StyleSample::latest(root.path())); // none is cached too
    clock.now += std::chrono::seconds(1);
    // At exactly 30 seconds the cached answer has expired, so the new episode is found.
    ASSERT_TRUE(StyleSample::latest(root.path()));
    std::filesystem::remove_all(root / "made-since");
    clock.now += std::chrono::seconds(10);
    // That answer is now cached, so the deleted episode is still returned 10 seconds later.
    EXPECT_TRUE(StyleSample::latest(root.path()));
}

TEST(StyleSample, EditorSamplesAreTheBestEightOfTheFirstEpisodeWithClips) {
    test::TemporaryFolder root;
    const auto empty = sampleEpisode(root.path(), "empty", "2026-01-01T00:00:00Z", {});
    const auto three = sampleEpisode(root.path(), "three", "2026-01-01T00:00:00Z", {{"c40", 40}, {"cnone", std::nullopt}, {"c70", 70}});
    std::vector<test::SampleClip> many;
    for (int i = 1; i <= 12; ++i) many.push_back({"k" + std::to_string(i), i});
    const auto twelve = sampleEpisode(root.path(), "twelve", "2026-01-01T00:00:00Z", many);

    auto ids = [](const auto& samples) {
        std::vector<std::string> result;
        for (const auto& [folder, clip] : samples) result.push_back(clip.id);
        return result;
    };
    // Missing and clip-less folders are skipped, and three comes before twelve in the list, so its
    // clips are used. They are ordered by score, with the unscored clip after both scored ones.
    EXPECT_EQ(ids(editorSampleClips({root / "missing", empty, three, twelve})),
              (std::vector<std::string>{"c70", "c40", "cnone"}));
    const auto best = editorSampleClips({twelve});
    // Twelve scored clips are cut to the eight highest, highest first. Each sample pairs the
    // episode folder with its clip.
    EXPECT_EQ(ids(best), (std::vector<std::string>{"k12", "k11", "k10", "k9", "k8", "k7", "k6", "k5"}));
    EXPECT_EQ(best.front().first, twelve);
    EXPECT_TRUE(editorSampleClips({empty}).empty());
}
