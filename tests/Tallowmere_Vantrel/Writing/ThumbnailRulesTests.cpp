// The thumbnail maker's rules: the thumbnail a page opens with, the picked candidate after a
// load and after a search, save refusals, when a preview renders, its key and
// its box.

#include "Writing/ThumbnailRules.h"

#include "Overlay/ThumbnailMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vantrel {
namespace {

// Checks the pure thumbnail rules in ThumbnailRules: which spec a page opens with, which candidate
// time is chosen after a load and after a search, the order of save refusals, when a preview
// renders, that its key changes with every input, and the preview box for each aspect. candidate
// builds a candidate whose file name comes from ThumbnailMaker::candidateName, so no test spells
// out a file name itself. Each test runs a table of cases through one rule and puts the case's
// text in the failure message.
ThumbnailCandidate candidate(double time, double score) {
    ThumbnailCandidate made;
    made.time = time;
    made.score = score;
    made.file = ThumbnailMaker::candidateName(time);
    return made;
}

TEST(ThumbnailOpening, AStoredSpecWinsElseTheFirstSuggestionIsTheTitle) {
    ThumbnailSpec stored;
    stored.time = 4;
    stored.title = "Stored";
    // A stored spec is returned unchanged even when suggestions exist; suggestions only fill the
    // title when nothing is stored.
    EXPECT_EQ(ThumbnailRules::openingSpec(stored, {"Suggested"}), stored);
    EXPECT_EQ(ThumbnailRules::openingSpec(std::nullopt, {"Suggested", "Other"}).title, "Suggested");
    // With nothing stored and no suggestions the result equals a default ThumbnailSpec, and the
    // next two checks pin that default to landscape with the panel template.
    const ThumbnailSpec empty = ThumbnailRules::openingSpec(std::nullopt, {});
    EXPECT_EQ(empty, ThumbnailSpec{});
    EXPECT_EQ(empty.aspect, Aspect::landscape);
    EXPECT_EQ(empty.templateKind, ThumbnailTemplate::panel);
}

TEST(ThumbnailPicking, TheBestScoreIsPickedWhileNoneIsAndAPickedFrameStays) {
    // Times 2 and 3 share the best score 0.9, so this list checks the tie; the expected 2 shows
    // the earlier of the equal best wins.
    const std::vector<ThumbnailCandidate> tied = {candidate(1, 0.5), candidate(2, 0.9), candidate(3, 0.9)};
    // Each case runs both rules from the same spec time, so load and search can be compared side
    // by side.
    struct Case {
        const char* what;
        double specTime;
        std::vector<ThumbnailCandidate> candidates;
        double afterLoad;
        double afterSearch;
    } cases[] = {
        {"nothing picked: the first of the equal best", 0, tied, 2, 2},
        {"a stored time stays on loading even when no candidate has it", 7.5, tied, 7.5, 2},
        {"a picked frame within 0.01 s stays after a search", 3.005, tied, 3.005, 3.005},
        {"no candidates: the time stays", 0, {}, 0, 0},
        {"no candidates: a picked time stays", 4, {}, 4, 4},
    };
    for (const Case& c : cases) {
        // A load keeps a picked time even when no candidate has it (7.5 stays), while a search
        // replaces it with the best candidate unless it lies within 0.01 s of one (3.005 is 0.005
        // from 3, so it stays). With no candidates both rules leave the time as it was.
        EXPECT_EQ(ThumbnailRules::timeAfterLoad(c.specTime, c.candidates), c.afterLoad) << c.what;
        EXPECT_EQ(ThumbnailRules::timeAfterSearch(c.specTime, c.candidates), c.afterSearch) << c.what;
    }
    // The tolerance is under 0.01 s: 2.0099 counts as 2.0, while 2.02 is 0.02 away and fails in
    // either order.
    EXPECT_TRUE(ThumbnailRules::isPicked(2.0, 2.0099));
    EXPECT_FALSE(ThumbnailRules::isPicked(2.0, 2.02));
    EXPECT_FALSE(ThumbnailRules::isPicked(2.02, 2.0));
}

TEST(ThumbnailSaving, TheTitleIsCheckedFirstThenThePreview) {
    // Each case holds the title, whether a preview image exists, and the expected refusal, with
    // nullopt for a save that passes. A blank title refuses with the title message even when there
    // is no image, so the title check comes first.
    const std::tuple<const char*, bool, std::optional<QString>> cases[] = {
        {"", true, QStringLiteral("Add a title first, 2 to 5 words.")},
        {" \t ", true, QStringLiteral("Add a title first, 2 to 5 words.")},
        {"", false, QStringLiteral("Add a title first, 2 to 5 words.")},
        {"Rent", false, QStringLiteral("Pick a frame first.")},
        {"Rent", true, std::nullopt},
        {"one two three four five six", true, std::nullopt}, // the word count is advice
        {"\n", true, std::nullopt},                          // line breaks are not trimmed
    };
    for (const auto& [title, hasImage, refusal] : cases)
        EXPECT_EQ(ThumbnailRules::saveRefusal(title, hasImage), refusal) << title << hasImage;
}

TEST(ThumbnailPreview, RendersWithATitleOrAFrameAndItsKeyFollowsEveryInput) {
    ThumbnailSpec spec;
    // A default spec has no title and no frame time, so nothing renders.
    EXPECT_FALSE(ThumbnailRules::rendersPreview(spec));
    spec.title = " ";
    EXPECT_TRUE(ThumbnailRules::rendersPreview(spec)); // blanks count
    spec.title.clear();
    spec.time = 0.5;
    // A frame time of 0.5 alone is enough, with the title empty again.
    EXPECT_TRUE(ThumbnailRules::rendersPreview(spec));

    const HookStyle hook;
    const std::string key = ThumbnailRules::previewKey(spec, hook);
    // The same inputs give the same key, which the loop below relies on as its baseline.
    EXPECT_EQ(key, ThumbnailRules::previewKey(spec, hook));
    // Each change touches exactly one input of the spec or the hook style, so any input the key
    // ignored would show up as an equal key.
    const std::vector<std::function<void(ThumbnailSpec&, HookStyle&)>> changes = {
        [](ThumbnailSpec& s, HookStyle&) { s.time = 0.6; },
        [](ThumbnailSpec& s, HookStyle&) { s.title = "x"; },
        [](ThumbnailSpec& s, HookStyle&) { s.templateKind = ThumbnailTemplate::full; },
        [](ThumbnailSpec& s, HookStyle&) { s.aspect = Aspect::vertical; },
        [](ThumbnailSpec& s, HookStyle&) { s.highlight = {"x"}; },
        [](ThumbnailSpec&, HookStyle& h) { h.textColor = "#FFFFFF"; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Fresh copies per change keep each case one edit away from the baseline rather than
        // piling edits up.
        ThumbnailSpec changedSpec = spec;
        HookStyle changedHook = hook;
        changes[i](changedSpec, changedHook);
        EXPECT_NE(ThumbnailRules::previewKey(changedSpec, changedHook), key) << i;
    }
}

TEST(ThumbnailPreview, TheBoxFollowsTheRowWidthWithinItsBounds) {
    // Each case is aspect, row width, expected width, expected height. Landscape follows the row
    // between 200 and 640 wide (700 gives 420, 2000 gives 640, 100 gives 200) and is 9/16 as tall;
    // a NaN row falls to the 200 floor. Every other aspect shown is 240 wide and 240 × 16/9 tall
    // whatever the row.
    const std::tuple<Aspect, double, double, double> cases[] = {
        {Aspect::landscape, 700, 420, 420.0 * 9 / 16},
        {Aspect::landscape, 2000, 640, 360},
        {Aspect::landscape, 100, 200, 112.5},
        {Aspect::landscape, std::nan(""), 200, 112.5},
        {Aspect::vertical, 700, 240, 240.0 * 16 / 9},
        {Aspect::square, 700, 240, 240.0 * 16 / 9},
        {Aspect::portrait, 2000, 240, 240.0 * 16 / 9},
    };
    for (const auto& [aspect, row, width, height] : cases) {
        const auto size = ThumbnailRules::previewSize(aspect, row);
        // EXPECT_DOUBLE_EQ absorbs rounding in values such as 420 × 9 / 16 = 236.25 and 240 × 16 /
        // 9.
        EXPECT_DOUBLE_EQ(size.width, width) << row;
        EXPECT_DOUBLE_EQ(size.height, height) << row;
    }
}

} // namespace
} // namespace vantrel
