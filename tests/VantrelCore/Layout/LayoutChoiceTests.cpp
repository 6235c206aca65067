/*
 * Tests LayoutPlanner::decide, which picks one frame's layout, tracks and speaker, along with the
 * static helpers motionScores and talkTime. Each case builds a frame of synthetic faces, an
 * optional per-track motion map and speaker turns, and then compares the whole Decision. The cases
 * show that a covering override comes before the clip's own layout, which comes before the style.
 * They also show how each mode falls back when faces are missing.
 */
#include "LayoutFixtures.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::layouttest;

namespace {
// One decide call: the style's layout mode, the frame, motion per track, the speaker turns and the
// expected decision.
struct Case {
    const char* name;
    LayoutMode mode;
    Frame frame;
    LayoutPlanner::MotionMap motion;
    std::vector<Turn> turns;
    Decision expected;
};

// Decides on a 0–30 s clip built by clipOf, using a Style whose layout is the case's mode.
Decision decideIn(const Case& c) {
    Style style;
    style.layout = c.mode;
    return LayoutPlanner{}.decide(c.frame, c.motion, clipOf(0, 30), style, c.turns);
}

// Marks the frame as a screen recording on top of frameOf's faces and active speaker.
Frame screenFrame(std::vector<FaceSample> faces, std::optional<std::string> active) {
    Frame frame = frameOf(10, std::move(faces), std::move(active));
    frame.screen = true;
    return frame;
}

// p1 sits at x 0.3 and p2 at x 0.7, with persons P1 and P2, which frameOf pairs with speakers S1
// and S2.
const FaceSample p1 = face(0.3, 0.4, 0.3, 1, "P1");
const FaceSample p2 = face(0.7, 0.4, 0.3, 2, "P2");
} // namespace

// A screen frame becomes screenshare on its face, if it has one. Two small corner faces become
// screenshare on the one with more motion, or on the active speaker's face even when the other
// moves more, while the same faces at mid-height give split. A 5 s turn covering t = 10 gives fill
// on the talker, but a 3 s turn gives split, and a turn starting 0.25 s after the frame still
// counts. Split tracks run left to right, and four faces run top row first.
TEST(LayoutChoice, AutoChoosesFromWhatTheFrameShows) {
    const auto corner1 = face(0.1, 0.2, 0.15, 1), corner2 = face(0.9, 0.8, 0.15, 2);
    const auto mid1 = face(0.1, 0.4, 0.15, 1), mid2 = face(0.9, 0.4, 0.15, 2);
    const Case cases[] = {
        {"screen with one big face", LayoutMode::autoLayout, screenFrame({face(0.5, 0.4, 0.5, 7)}, "S1"), {}, {},
         {LayoutMode::screenshare, {7}, "S1"}},
        {"screen without faces", LayoutMode::autoLayout, screenFrame({}, {}), {}, {}, {LayoutMode::screenshare, {}, {}}},
        {"two corner webcams: the livelier one", LayoutMode::autoLayout, frameOf(10, {corner1, corner2}),
         {{1, 0.01}, {2, 0.05}}, {}, {LayoutMode::screenshare, {2}, {}}},
        {"corner webcams of two speakers: the active one", LayoutMode::autoLayout,
         frameOf(10, {face(0.1, 0.2, 0.15, 1, "P1"), face(0.9, 0.8, 0.15, 2, "P2")}, "S2"), {{1, 0.09}}, {},
         {LayoutMode::screenshare, {2}, "S2"}},
        {"the same faces mid-height, nobody talking: split", LayoutMode::autoLayout, frameOf(10, {mid2, mid1}),
         {{1, 0.01}, {2, 0.05}}, {}, {LayoutMode::split, {1, 2}, {}}},
        {"two speakers, 5 s turn: the talker alone", LayoutMode::autoLayout, frameOf(10, {p1, p2}), {},
         {{"S2", 8, 13}}, fill({2}, "S2")},
        {"two speakers, 3 s turn: split", LayoutMode::autoLayout, frameOf(10, {p2, p1}), {}, {{"S2", 9, 12}},
         {LayoutMode::split, {1, 2}, {}}},
        {"turn reaches the frame within 0.3 s", LayoutMode::autoLayout, frameOf(10, {p1, p2}), {}, {{"S1", 10.25, 15}},
         fill({1}, "S1")},
        {"one speaker and a 0.09 face: not several", LayoutMode::autoLayout,
         frameOf(10, {p1, face(0.7, 0.4, 0.09, 5)}, "S1"), {}, {}, fill({1}, "S1")},
        {"three unmapped faces, nobody talking: two largest", LayoutMode::autoLayout,
         frameOf(10, {face(0.7, 0.4, 0.3, 1), face(0.2, 0.4, 0.25, 2), face(0.5, 0.4, 0.2, 3)}), {}, {},
         {LayoutMode::split, {2, 1}, {}}},
        {"one face: fill", LayoutMode::autoLayout, frameOf(10, {p1}, "S1"), {}, {}, fill({1}, "S1")},
        {"four speakers: four in reading order", LayoutMode::autoLayout,
         frameOf(10, {face(0.7, 0.7, 0.2, 4, "P4"), face(0.3, 0.7, 0.2, 3, "P3"), face(0.7, 0.3, 0.2, 2, "P2"),
                      face(0.3, 0.3, 0.2, 1, "P1")}),
         {}, {}, {LayoutMode::four, {1, 2, 3, 4}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(decideIn(c), c.expected) << c.name;
}

// An explicit mode drops to a smaller one as faces go missing: four becomes three with three
// faces, split with two and fill with one. The three-speaker case leaves out S3, whose 26–40 s
// turn would make it the biggest talker overall, so only talk near the frame decides.
TEST(LayoutChoice, ExplicitModesFallBackWhenFacesAreMissing) {
    const auto q1 = face(0.2, 0.3, 0.2, 1, "P1"), q2 = face(0.5, 0.7, 0.2, 2, "P2"), q3 = face(0.8, 0.3, 0.2, 3, "P3");
    const std::vector<FaceSample> four = {face(0.2, 0.4, 0.2, 1, "P1"), face(0.4, 0.4, 0.2, 2, "P2"),
                                          face(0.6, 0.4, 0.2, 3, "P3"), face(0.8, 0.4, 0.2, 4, "P4")};
    const std::vector<Turn> talk = {{"S1", 0, 2}, {"S2", 2, 8}, {"S3", 8, 9}, {"S4", 12, 16}, {"S3", 26, 40}};
    const Case cases[] = {
        {"four with three faces", LayoutMode::four, frameOf(10, {q1, q2, q3}), {}, {}, {LayoutMode::three, {1, 3, 2}, {}}},
        {"four with two faces", LayoutMode::four, frameOf(10, {q2, q1}), {}, {}, {LayoutMode::split, {1, 2}, {}}},
        {"four with one face", LayoutMode::four, frameOf(10, {q2}, "S2"), {}, {}, fill({2}, "S2")},
        {"three with four speakers: the three who talk most", LayoutMode::three, frameOf(10, four), {}, talk,
         {LayoutMode::three, {1, 2, 4}, {}}},
        {"three fills up with unmapped faces by size", LayoutMode::three,
         frameOf(10, {p1, face(0.6, 0.8, 0.1, 8), face(0.9, 0.8, 0.2, 9)}), {}, {}, {LayoutMode::three, {1, 8, 9}, {}}},
        {"split with one face", LayoutMode::split, frameOf(10, {p1}, "S1"), {}, {}, fill({1}, "S1")},
        {"split of two speakers", LayoutMode::split, frameOf(10, {p2, p1}), {}, {}, {LayoutMode::split, {1, 2}, {}}},
        {"screenshare follows the active speaker", LayoutMode::screenshare, frameOf(10, {p1, p2}, "S2"), {}, {},
         {LayoutMode::screenshare, {2}, "S2"}},
        {"gameplay shows the smallest face", LayoutMode::gameplay,
         frameOf(10, {face(0.5, 0.5, 0.5, 1), face(0.9, 0.9, 0.1, 2)}, "S1"), {}, {}, {LayoutMode::gameplay, {2}, "S1"}},
        {"gameplay without faces", LayoutMode::gameplay, frameOf(10, {}, "S1"), {}, {}, {LayoutMode::gameplay, {}, "S1"}},
        {"fill without faces", LayoutMode::fill, frameOf(10, {}, "S1"), {}, {}, fill({}, "S1")},
        {"fill for a speaker without a face: the largest", LayoutMode::fill,
         frameOf(10, {p1, p2, face(0.5, 0.5, 0.4, 6)}, "S9"), {}, {}, fill({6}, "S9")},
    };
    for (const Case& c : cases) EXPECT_EQ(decideIn(c), c.expected) << c.name;
}

// The style's split applies until the clip sets fill, which then wins. Overrides win over both.
TEST(LayoutChoice, OverridesComeFirstThenTheClipThenTheStyle) {
    Clip clip = clipOf(0, 30);
    Style style;
    style.layout = LayoutMode::split;
    const LayoutPlanner planner;
    const Frame frame = frameOf(10, {p1, p2}, "S1");
    EXPECT_EQ(planner.decide(frame, {}, clip, style, {}).layout, LayoutMode::split);
    clip.layout = LayoutMode::fill;
    EXPECT_EQ(planner.decide(frame, {}, clip, style, {}), fill({1}, "S1"));
    // The gameplay and fill overrides cover t = 10, while the three override ends exactly there.
    clip.layoutOverrides = {{5, 15, LayoutMode::gameplay, {}}, {9, 10, LayoutMode::three, {}}, {8, 12, LayoutMode::fill, "S2"}};
    EXPECT_EQ(planner.decide(frame, {}, clip, style, {}), fill({2}, "S2")); // the last covering override
    clip.layoutOverrides.pop_back();
    EXPECT_EQ(planner.decide(frame, {}, clip, style, {}).layout, LayoutMode::gameplay); // 10 is past [9, 10)

    // A fill override's speaker off camera: the livelier face, followed under
    // the override's speaker unless that face is another mapped speaker's.
    clip.layoutOverrides = {{0, 30, LayoutMode::fill, "S9"}};
    const Frame mixed = frameOf(10, {p1, face(0.7, 0.4, 0.3, 5)}, "S1");
    // Track 5 has no person and moves more (0.04 against 0.01), so the fill follows it under S9.
    // When track 1 moves more, its face belongs to mapped speaker S1, so the decision names S1
    // instead.
    EXPECT_EQ(planner.decide(mixed, {{1, 0.01}, {5, 0.04}}, clip, style, {}), fill({5}, "S9"));
    EXPECT_EQ(planner.decide(mixed, {{1, 0.04}, {5, 0.01}}, clip, style, {}), fill({1}, "S1"));
}

TEST(LayoutChoice, MotionIsTheSpreadOfAFacesMouthAroundEachMoment) {
    std::vector<Frame> frames;
    const double mouths[] = {0, 0.2, 0, 0.2};
    for (int i = 0; i < 4; ++i) frames.push_back(frameOf(i * 0.1, {face(0.3, 0.4, 0.3, 1, {}, mouths[i])}));
    // This frame has no faces, so track 1 is absent between its fourth and fifth samples.
    frames.push_back(frameOf(0.4, {}));
    frames.push_back(frameOf(0.5, {face(0.3, 0.4, 0.3, 1, {}, 0.2), face(0.7, 0.4, 0.3, 2, {}, 0.5)}));
    // Returns one map per frame, keyed by track. Both frame 0 and frame 5 score track 1 from all
    // five of its samples: the squared deviations from .12 sum to .048, and .048 / 5 = .0096.
    const auto scores = LayoutPlanner::motionScores(frames);
    ASSERT_EQ(scores.size(), frames.size());
    // Track 1's five entries 0, .2, 0, .2, .2: mean .12, spread sqrt(.0096).
    EXPECT_NEAR(scores[0].at(1), std::sqrt(0.0096), 1e-12);
    EXPECT_NEAR(scores[5].at(1), std::sqrt(0.0096), 1e-12);
    // A frame without faces gets an empty map.
    EXPECT_TRUE(scores[4].empty());
    EXPECT_EQ(scores[5].at(2), 0); // seen in one frame only
}

TEST(LayoutChoice, TalkTimeCountsOnlyInsideTheWindow) {
    const std::vector<Turn> turns = {{"A", 0, 10}, {"B", 5, 6}, {"A", 20, 22}, {"A", 30, 29}};
    // A's 0–10 turn adds 5 s inside 5–21 and its 20–22 turn adds 1 s, for 6. B's 5–6 turn is cut
    // to 0.5 s by the window start of 5.5. A speaker with no turns gets 0.
    EXPECT_DOUBLE_EQ(LayoutPlanner::talkTime("A", turns, 5, 21), 6);
    EXPECT_DOUBLE_EQ(LayoutPlanner::talkTime("B", turns, 5.5, 100), 0.5);
    EXPECT_DOUBLE_EQ(LayoutPlanner::talkTime("C", turns, 0, 100), 0);
}
