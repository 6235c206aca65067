/*
 * Checks ClipOrder on clips that differ only in id and hook score. byHook sorts by score, and
 * initial moves the first n numbered clips ahead, sorted by score. settled merges a saved id order
 * with the plan, and apply returns the plan's clips in that order.
 */
#include "Model/ClipOrder.h"

#include <gtest/gtest.h>

using namespace vantrel;
using Ids = std::vector<std::string>;

namespace {
// Makes clips spanning 0 to 1 with the given ids and optional hook scores.
std::vector<Clip> clips(std::vector<std::pair<std::string, std::optional<int>>> entries) {
    std::vector<Clip> result;
    for (auto& [id, score] : entries) {
        Clip clip{id, 0, 1};
        clip.hookScore = score;
        result.push_back(clip);
    }
    return result;
}
Ids idsOf(const std::vector<Clip>& list) {
    Ids ids;
    for (const auto& c : list) ids.push_back(c.id);
    return ids;
}
} // namespace

TEST(ClipOrder, ByHookScoreWithStableTies) {
    // Higher scores come first, the two 50s keep plan order, and a missing score ranks below 50
    // but above -5.
    EXPECT_EQ(ClipOrder::byHook(clips({{"c01", {}}, {"c02", 50}, {"c03", 50}, {"c04", 90}, {"c05", -5}})),
              (Ids{"c04", "c02", "c03", "c01", "c05"}));
}

TEST(ClipOrder, InitialPutsTheFirstSearchFirst) {
    const auto plan = clips({{"c01", 10}, {"c02", 80}, {"c03", 50}, {"c04", 99}, {"c05", 0}});
    // With n = 3, c01 to c03 are sorted by score (80, 50, 10) ahead of c04 and c05, which keep
    // plan order even though c04 scores 99. With n = 0 the plan order is left as it is.
    EXPECT_EQ(ClipOrder::initial(plan, 3), (Ids{"c02", "c03", "c01", "c04", "c05"}));
    EXPECT_EQ(ClipOrder::initial(plan, 0), (Ids{"c01", "c02", "c03", "c04", "c05"}));

    // An id counts as numbered only when it is a lowercase c followed by a signed decimal integer
    // that fits in 64 bits. Leading zeros, + and - pass, and so does the 64-bit minimum. Spaces,
    // other prefixes, capitals, trailing letters and a value past the 64-bit range do not.
    struct Case {
        const char* id;
        bool selected;
    } cases[] = {{"c+2", true},  {"c002", true},  {"c-7", true},   {"c 2", false}, {"clip7", false},
                 {"c", false},   {"C02", false},  {"c+", false},   {"c2x", false},
                 {"c99999999999999999999", false}, {"c-9223372036854775808", true}};
    for (const auto& c : cases) {
        // The selected clip (score 90) moves before "c01" (score 10).
        const auto order = ClipOrder::initial(clips({{"c01", 10}, {c.id, 90}}), 2);
        EXPECT_EQ(order.front() == c.id, c.selected) << c.id;
    }
}

TEST(ClipOrder, SettledAndApplied) {
    const auto plan = clips({{"c01", {}}, {"c02", {}}, {"c03", {}}});
    // Saved ids the plan lacks, such as c09, are dropped, and plan clips that were not saved
    // follow in plan order; an empty save gives plan order.
    EXPECT_EQ(ClipOrder::settled({"c03", "c09", "c01"}, plan), (Ids{"c03", "c01", "c02"}));
    EXPECT_EQ(ClipOrder::settled({}, plan), (Ids{"c01", "c02", "c03"}));
    EXPECT_EQ(ClipOrder::settled({"c02", "c03", "c01"}, plan), (Ids{"c02", "c03", "c01"}));
    // A repeated saved id stays repeated.
    EXPECT_EQ(ClipOrder::settled({"c02", "c02"}, plan), (Ids{"c02", "c02", "c01", "c03"}));

    EXPECT_EQ(idsOf(ClipOrder::apply({"c02"}, plan)), (Ids{"c02", "c01", "c03"}));
    EXPECT_EQ(idsOf(ClipOrder::apply({}, plan)), (Ids{"c01", "c02", "c03"}));
    auto twins = plan;
    twins.push_back({"c02", 5, 6});
    // When two clips share the id c02, apply uses the first one (start 0) and leaves the second
    // out.
    const auto applied = ClipOrder::apply({"c02"}, twins);
    EXPECT_EQ(idsOf(applied), (Ids{"c02", "c01", "c03"}));
    EXPECT_EQ(applied[0].start, 0);
}
