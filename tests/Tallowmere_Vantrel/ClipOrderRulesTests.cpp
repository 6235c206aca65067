// The shown clip order and the clip edits made under the lock, as tables over plans.

#include "Pipeline/ClipDisplayOrder.h"
#include "Model/TextRules.h"
#include "Pipeline/ClipEdits.h"
#include "EpisodeFixtures.h"
#include "PipelineFixtures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Builds a bare clip: an id, an optional hook score, and a status that defaults to planned.
Clip orderClip(const std::string& id, std::optional<int> score = std::nullopt, ClipStatus status = ClipStatus::planned) {
    Clip made;
    made.id = id;
    made.hookScore = score;
    made.status = status;
    return made;
}

std::vector<std::string> ids(const std::vector<Clip>& clips) {
    std::vector<std::string> result;
    for (const Clip& each : clips) result.push_back(each.id);
    return result;
}

// Builds a project whose plan step is in `planPhase`, with the given stored order and a target
// clip count.
ProjectInfo orderInfo(const std::string& planPhase, std::optional<std::vector<std::string>> order, int target = 15) {
    auto info = VantrelJSON::fromJson<ProjectInfo>(test::projectRecord("Talk", {{"plan", planPhase}}));
    info.clipOrder = std::move(order);
    info.plan.targetCount = target;
    return info;
}

// While planning, and when there is no project info, clips are sorted by hook score from high to
// low, and c03, which has no score, goes last. With a stored order, the id "gone" is skipped and
// c02, which is missing from that order, is added at the end.
TEST(ClipDisplayOrder, ByHookWhilePlanningThenTheStoredOrder) {
    ClipPlan plan;
    plan.clips = {orderClip("c01", 6), orderClip("c02", 9), orderClip("c03")};
    const auto stored = orderInfo("done", std::vector<std::string>{"c03", "gone", "c01"});
    EXPECT_EQ(ids(ClipDisplayOrder::ordered(plan, stored, true)), (std::vector<std::string>{"c02", "c01", "c03"}));
    EXPECT_EQ(ids(ClipDisplayOrder::ordered(plan, std::nullopt, false)), (std::vector<std::string>{"c02", "c01", "c03"}));
    const auto shown = ClipDisplayOrder::ordered(plan, stored, false);
    EXPECT_EQ(ids(shown), (std::vector<std::string>{"c03", "c01", "c02"}));
    // `number` is the 1-based position in the shown list. An id that is not there gets 1.
    EXPECT_EQ(ClipDisplayOrder::number(shown, "c02"), 3);
    EXPECT_EQ(ClipDisplayOrder::number(shown, "c09"), 1);
}

// `orderToStore` returns an order only when one should be written. It returns none when there is
// no info, while planning, before the plan step is done, or when the stored order is already
// correct.
TEST(ClipDisplayOrder, TheStoredOrderIsSettledAndWrittenOnlyWhenItChanges) {
    using Order = std::optional<std::vector<std::string>>;
    ClipPlan plan;
    plan.clips = {orderClip("c01", 3), orderClip("c02", 5), orderClip("c03", 9), orderClip("c04", 1), orderClip("c05", 8)};
    struct Case {
        const char* what;
        std::optional<ProjectInfo> info;
        bool planning, resort;
        Order expected;
    };
    const Case cases[] = {
        {"no project info", std::nullopt, false, true, std::nullopt},
        {"while planning", orderInfo("done", std::nullopt), true, true, std::nullopt},
        {"plan step not done", orderInfo("running", std::nullopt), false, false, std::nullopt},
        {"first order: the first search by hook, then the rest", orderInfo("done", std::nullopt, 3), false, false,
         Order({"c03", "c02", "c01", "c04", "c05"})},
        {"a deleted clip drops out, a new one goes last",
         orderInfo("done", std::vector<std::string>{"c02", "c09", "c01", "c03", "c04"}), false, false,
         Order({"c02", "c01", "c03", "c04", "c05"})},
        {"already settled", orderInfo("done", std::vector<std::string>{"c02", "c01", "c03", "c04", "c05"}), false,
         false, std::nullopt},
        {"resort after a search", orderInfo("done", std::vector<std::string>{"c01", "c02", "c03", "c04", "c05"}),
         false, true, Order({"c03", "c05", "c02", "c01", "c04"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipDisplayOrder::orderToStore(plan, c.info, c.planning, c.resort), c.expected) << c.what;
}

// The edited clip replaces the stored one, but the stored status (rendered) is kept. A clip no
// longer in the plan is added at the end as planned, whatever status it carried.
TEST(ClipEdits, AnEditKeepsTheStoredStatusAndComesBackWhenRemoved) {
    ClipPlan stored;
    stored.clips = {orderClip("c01", 1, ClipStatus::rendered), orderClip("c02")};
    Clip edited = orderClip("c01", 7, ClipStatus::planned);
    edited.hook = "new hook";
    ClipEdits::replace(stored, edited);
    ASSERT_EQ(ids(stored.clips), (std::vector<std::string>{"c01", "c02"}));
    EXPECT_EQ(stored.clips[0].hook, "new hook");
    EXPECT_EQ(stored.clips[0].status, ClipStatus::rendered);

    Clip removedMeanwhile = orderClip("c07", 2, ClipStatus::rendered);
    ClipEdits::replace(stored, removedMeanwhile);
    EXPECT_EQ(ids(stored.clips), (std::vector<std::string>{"c01", "c02", "c07"}));
    EXPECT_EQ(stored.clips[2].status, ClipStatus::planned);
}

// The new id is one past the highest number in use, not the first gap: c01, c02 and c04 give c05,
// and c02 alone gives c03. An empty plan starts at c01.
TEST(ClipEdits, AClipMadeByHandTakesTheNextFreeIdAndItsFirstWords) {
    const Transcript transcript = test::timedTranscript(30);
    struct Case {
        std::vector<std::string> existing;
        const char* id;
    };
    const Case cases[] = {{{"c01", "c02", "c04"}, "c05"}, {{"c02"}, "c03"}, {{}, "c01"}};
    for (const Case& c : cases) {
        ClipPlan stored;
        for (const auto& id : c.existing) stored.clips.push_back(orderClip(id));
        EXPECT_EQ(ClipEdits::madeClip(stored, transcript, std::nullopt, 1, 2).id, c.id);
    }
    // Ten words from 1.05 s to 5.9 s: snapped to word edges, eight words for the hook.
    auto info = VantrelJSON::fromJson<ProjectInfo>(test::projectRecord("Talk", {}));
    info.plan.aspect = Aspect::square;
    const Clip made = ClipEdits::madeClip(ClipPlan{}, transcript, info, 1.05, 5.9);
    // The start of 1.05 s is moved back to the word edge at 1.0. With no project info the aspect
    // defaults to vertical.
    EXPECT_DOUBLE_EQ(made.start, 1.0);
    EXPECT_DOUBLE_EQ(made.end, 5.9);
    EXPECT_EQ(made.hook, "w2 w3 w4 w5 w6 w7 w8 w9");
    EXPECT_EQ(made.reason, "Made by you on the timeline");
    EXPECT_EQ(made.aspect, Aspect::square);
    EXPECT_EQ(ClipEdits::madeClip(ClipPlan{}, transcript, std::nullopt, 1, 2).aspect, Aspect::vertical);
}

// The hook of a clip made by hand is its first eight words, at most 60
// user-perceived characters: a character made of several code points stays whole.
TEST(ClipEdits, AHandMadeHookIsCutAtSixtyCharactersNeverInsideOne) {
    // Lengths are chosen so that the word plus one space lands exactly on the 59th or 60th
    // character.
    const std::string a58(58, 'a');
    const std::string b59(59, 'b');
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::string hook;
    };
    // Worked counts: 58 a's and a space make 59, so the thumb with its skin tone is the 60th. 30
    // c's, a space and three accented e's make 34, so 26 d's reach 60. 59 b's and a space already
    // make 60, so the flag is dropped and the trailing space stays.
    const std::vector<Case> cases{
        {"short words", {"Rent", "is", "up"}, "Rent is up"},
        {"a thumb with its skin tone ends the sixtieth", {a58, "\U0001F44D\U0001F3FD", "more"},
         a58 + " \U0001F44D\U0001F3FD"},
        {"a family is one character", {a58, "\U0001F468\u200D\U0001F469\u200D\U0001F467", "x"},
         a58 + " \U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"a letter with a combining accent counts once",
         {std::string(30, 'c'), "e\u0301e\u0301e\u0301" + std::string(40, 'd')},
         std::string(30, 'c') + " e\u0301e\u0301e\u0301" + std::string(26, 'd')},
        {"a flag past the sixtieth is left out", {b59, "\U0001F1EB\U0001F1F7"}, b59 + " "},
    };
    for (const Case& c : cases) {
        Transcript transcript = test::timedTranscript(int(c.words.size()));
        for (std::size_t i = 0; i < c.words.size(); ++i) transcript.words[i].text = c.words[i];
        const Clip made = ClipEdits::madeClip(ClipPlan{}, transcript, std::nullopt, 0, transcript.duration);
        EXPECT_EQ(made.hook, c.hook) << c.name;
        // The limit is checked by user-perceived characters, not bytes or code points.
        EXPECT_LE(characterCount(made.hook), 60u) << c.name;
    }
}

TEST(ClipEdits, StyleResetsTouchStatusesAndPatches) {
    ClipPlan stored;
    stored.clips = {orderClip("c01", 1, ClipStatus::rendered), orderClip("c02", 1, ClipStatus::failed),
                    orderClip("c03", 1, ClipStatus::rendering)};
    stored.clips[1].style = StylePatch{};
    ClipPlan stale = stored;
    // Only rendered clips go back to planned; failed and rendering clips keep their status. The
    // call returns true when it changed something and false on a second, idle run.
    EXPECT_TRUE(ClipEdits::markRendersStale(stale));
    EXPECT_EQ(stale.clips[0].status, ClipStatus::planned);
    EXPECT_EQ(stale.clips[1].status, ClipStatus::failed);
    EXPECT_EQ(stale.clips[2].status, ClipStatus::rendering);
    EXPECT_FALSE(ClipEdits::markRendersStale(stale));

    // A style reset sets the preset and makes every clip planned, including failed and rendering
    // ones. `keep` decides whether a clip's own style patch survives.
    for (const bool keep : {false, true}) {
        ClipPlan reset = stored;
        ClipEdits::resetForStyle(reset, "clean", keep);
        EXPECT_EQ(reset.preset, "clean");
        for (const Clip& each : reset.clips) EXPECT_EQ(each.status, ClipStatus::planned);
        EXPECT_EQ(reset.clips[1].style.has_value(), keep);
    }
}

} // namespace
} // namespace vantrel
