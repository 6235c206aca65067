/*
 * Checks Clip's time rules and editing helpers on small hand-built clips. Plain clips use start
 * and end directly, while story clips take their times from story parts, and duration, bounds,
 * contains, parts and layoutPieces follow from those. It also checks how effectiveStyle merges
 * episode style with cutSilences, a StylePatch and layout, how setLayout cuts existing overrides,
 * how layoutOverride picks one for a stretch, and how the next text and B-roll ids are numbered.
 */
#include "Model/Clip.h"
#include "Model/Preset.h"

#include "Printers.h"

#include <gtest/gtest.h>

using namespace vantrel;
using Overrides = std::vector<LayoutOverride>;

namespace {
// Gives the clip a span of 0 to 1 so any result drawn from the story parts stands apart from the
// span.
Clip storyClip(std::vector<StoryPart> parts) {
    Clip clip{"s", 0, 1};
    clip.story = std::move(parts);
    return clip;
}
} // namespace

TEST(ClipOperations, DurationsAndStoryBounds) {
    EXPECT_EQ((Clip{"a", 10, 40}).duration(), 30);
    // duration is end minus start without clamping, so a reversed clip is negative.
    EXPECT_EQ((Clip{"a", 40, 10}).duration(), -30);

    Clip story = storyClip({{5, 8}, {20, 18}, {30, 33}});
    // The reversed part {20, 18} adds nothing: 3 + 0 + 3 = 6.
    EXPECT_EQ(story.duration(), 6);
    EXPECT_EQ(story.firstStart(), 5);
    EXPECT_EQ(story.lastEnd(), 33);
    // 12 lies between the first and last part but in none of them, so it is not contained; a
    // part's start is inclusive.
    EXPECT_FALSE(story.contains(12));
    EXPECT_TRUE(story.contains(30));
    // fitToStory sets the span to the earliest part start and the latest part end.
    story.fitToStory();
    EXPECT_EQ(story.span(), (TimeSpan{5, 33}));

    Clip unordered = storyClip({{30, 33}, {5, 8}});
    // firstStart takes the first part in list order, not the smallest start; fitToStory still
    // finds 5.
    EXPECT_EQ(unordered.firstStart(), 30);
    unordered.fitToStory();
    EXPECT_EQ(unordered.span(), (TimeSpan{5, 33}));

    const Clip plain{"a", 10, 40};
    EXPECT_TRUE(plain.contains(10));
    // A plain clip contains its start but not its end.
    EXPECT_FALSE(plain.contains(40));
    Clip titled = plain;
    titled.hook = "hook";
    // displayTitle falls back to the hook and prefers the title once one is set.
    EXPECT_EQ(titled.displayTitle(), "hook");
    titled.title = "title";
    EXPECT_EQ(titled.displayTitle(), "title");
}

TEST(ClipOperations, PartsCutAtSplitsAndMarkRemovedPieces) {
    Clip clip{"a", 10, 20};
    // The splits are unsorted, and two of them sit within 0.03 s of the clip edges; only 12 and 15
    // cut, giving three parts in time order.
    clip.splits = {12, 10.03, 19.98, 15};
    struct Case {
        std::vector<TimeSpan> removed;
        bool middleDeleted;
    } cases[] = {{{}, false}, {{{11.995, 15.005}}, true}, {{{11.98, 15.0}}, true}, {{{12.02, 15.0}}, false}};
    for (const auto& c : cases) {
        clip.removed = c.removed;
        const auto parts = clip.parts();
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts[0], (ClipPiece{{10, 12}, false}));
        EXPECT_EQ(parts[1], (ClipPiece{{12, 15}, c.middleDeleted}));
        EXPECT_EQ(parts[2], (ClipPiece{{15, 20}, false}));
    }
    // A story clip gives one part per story part.
    EXPECT_EQ(storyClip({{1, 2}, {5, 6}, {8, 9}}).parts().size(), 3u);
    Clip twice{"a", 0, 10};
    // A repeated split is kept, making a zero-length middle part.
    twice.splits = {5, 5};
    EXPECT_EQ(twice.parts()[1].span, (TimeSpan{5, 5}));
}

TEST(ClipOperations, LayoutPiecesAreGroupedBySegmentAndDropSlivers) {
    Clip clip{"a", 10, 15};
    clip.splits = {12};
    const LayoutSegment first{LayoutMode::fill, {0, 13}, {}};
    const LayoutSegment second{LayoutMode::split, {13, 30}, {}};
    const LayoutSegment late{LayoutMode::fill, {11.96, 20}, {}};
    const auto pieces = clip.layoutPieces({Aspect::vertical, {first, second}});
    // Parts are cut again at segment edges, so 12 to 15 becomes 12 to 13 under first and 13 to 15
    // under second.
    EXPECT_EQ(pieces, (std::vector<LayoutPiece>{{{10, 12}, first}, {{12, 13}, first}, {{13, 15}, second}}));
    Clip sliver{"a", 10, 12};
    // The only segment overlaps this clip for 0.04 s, from 11.96 to 12. That sliver is dropped,
    // and no piece is made where there is no segment.
    EXPECT_TRUE(sliver.layoutPieces({Aspect::vertical, {late}}).empty());
}

TEST(ClipOperations, EffectiveStyleOrder) {
    Style episode = Preset::bold().style;
    episode.cleanup.removePauses = true;
    episode.layout = LayoutMode::fill;

    Clip clip{"a", 0, 1};
    // cutSilences = false turns pause removal off even though the episode style has it on.
    clip.cutSilences = false;
    EXPECT_FALSE(clip.effectiveStyle(episode).cleanup.removePauses);
    clip.style = StylePatch{};
    clip.style->captionTextColor = "#123456";
    // A patch that leaves removePauses unset keeps the cutSilences result while still applying its
    // own colour.
    EXPECT_FALSE(clip.effectiveStyle(episode).cleanup.removePauses);
    EXPECT_EQ(clip.effectiveStyle(episode).captions.textColor, "#123456");
    clip.style->removePauses = true;
    // A patch that sets removePauses wins over cutSilences.
    EXPECT_TRUE(clip.effectiveStyle(episode).cleanup.removePauses);

    clip.layout = LayoutMode::split;
    // clip.layout overrides the episode layout, with or without a patch.
    EXPECT_EQ(clip.effectiveStyle(episode).layout, LayoutMode::split);
    clip.style.reset();
    EXPECT_EQ(clip.effectiveStyle(episode).layout, LayoutMode::split);
}

TEST(ClipOperations, SetLayoutCutsOlderOverrides) {
    Clip clip{"a", 0, 10};
    clip.layoutOverrides = {{0, 10, LayoutMode::split}};
    // The new fill with speaker A cuts the split into pieces on either side.
    clip.setLayout(LayoutMode::fill, "A", {4, 6});
    EXPECT_EQ(clip.layoutOverrides, (Overrides{{0, 4, LayoutMode::split},
                                               {4, 6, LayoutMode::fill, "A"},
                                               {6, 10, LayoutMode::split}}));
    // With no layout the call clears the stretch: the fill at 4 to 6 goes, the split pieces are
    // trimmed to 3.97 and 6.03, and no speaker entry is added.
    clip.setLayout(std::nullopt, "ignored", {3.97, 6.03});
    EXPECT_EQ(clip.layoutOverrides, (Overrides{{0, 3.97, LayoutMode::split}, {6.03, 10, LayoutMode::split}}));

    clip.layoutOverrides = {{0, 10, LayoutMode::split}};
    // Clearing 0 to 9.97 would leave a 0.03 s remainder, which is dropped, so nothing is left.
    clip.setLayout(std::nullopt, std::nullopt, {0, 9.97});
    EXPECT_TRUE(clip.layoutOverrides.empty());
}

TEST(ClipOperations, OverrideCoveringAStretch) {
    Clip clip{"a", 0, 10};
    clip.layoutOverrides = {{0, 10, LayoutMode::split}, {4, 6, LayoutMode::fill}};
    // The stretch 3.97 to 6.03 gets the fill at 4 to 6, within 0.03 s on each side, rather than
    // the split covering the whole clip.
    EXPECT_EQ(clip.layoutOverride({3.97, 6.03})->layout, LayoutMode::fill);
    EXPECT_EQ(clip.layoutOverride({2, 3})->layout, LayoutMode::split);
    // A stretch reaching past every override gets none.
    EXPECT_FALSE(clip.layoutOverride({9, 11}));
}

TEST(ClipOperations, NextTextAndBRollIds) {
    // Builds a clip holding text overlays with the given ids and returns its next text id.
    auto texts = [](std::vector<std::string> ids) {
        Clip clip{"a", 0, 1};
        for (auto& id : ids) clip.texts.push_back({id});
        return clip.nextTextID();
    };
    EXPECT_EQ(texts({}), "t1");
    EXPECT_EQ(texts({"t1", "t2"}), "t3");
    // The next id follows the highest number in use, not the count: t2 alone gives t3.
    EXPECT_EQ(texts({"t2"}), "t3");
    // Numbers compare as numbers, so t10 is the highest here and the next is t11.
    EXPECT_EQ(texts({"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10"}), "t11");
    Clip clip{"a", 0, 1};
    clip.broll = {{"b2"}};
    // B-roll ids follow the same rule with the prefix b.
    EXPECT_EQ(clip.nextBRollID(), "b3");
}
