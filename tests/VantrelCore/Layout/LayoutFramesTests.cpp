/*
 * Tests two planner functions: LayoutPlanner::frames, which turns an analysis document's samples
 * and a transcript into per-frame planner input for one clip, and the static speakerTurns. The
 * cases show which faces survive filtering and how mapped persons become speaker faces. They also
 * show how long the last heard speaker stays active, which samples inside or near the clip become
 * frames, and how words join into turns.
 */
#include "LayoutFixtures.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::layouttest;

namespace {
// Uses a clip from 10 to 12 s by default and an empty transcript unless one is given.
std::vector<LayoutPlanner::Frame> framesOf(const VisualAnalysis& analysis, const Transcript& transcript = {},
                                           double start = 10, double end = 12) {
    return LayoutPlanner{}.frames(clipOf(start, end), transcript, analysis);
}
} // namespace

// P1 is an ordinary person and P2 is static. P2's face is dropped whether alone or beside P1,
// while an unlabelled face stays. A 0.05-high face is dropped next to other faces but kept when it
// is alone. Two such small faces are both dropped.
TEST(LayoutFrames, KeepsTheFacesThatCountForLayout) {
    struct Case {
        const char* name;
        std::vector<FaceSample> faces;
        std::vector<int> kept;
    } cases[] = {
        {"poster face alone", {face(0.5, 0.4, 0.3, 1, "P2")}, {}},
        {"poster beside a person", {face(0.3, 0.4, 0.3, 1, "P1"), face(0.7, 0.4, 0.3, 2, "P2")}, {1}},
        {"unlabelled face stays", {face(0.5, 0.4, 0.3, 3)}, {3}},
        {"small face among others dropped", {face(0.3, 0.4, 0.3, 1, "P1"), face(0.7, 0.4, 0.05, 4)}, {1}},
        {"single small face stays", {face(0.5, 0.4, 0.05, 4)}, {4}},
        {"two small faces both dropped", {face(0.3, 0.4, 0.05, 4), face(0.7, 0.4, 0.05, 5)}, {}},
    };
    for (const Case& c : cases) {
        VisualAnalysis analysis = analysisOf({sample(11, c.faces)});
        // Both persons are set on every case, so the same face labels mean the same thing
        // throughout.
        analysis.persons = {person("P1"), person("P2", true)};
        const auto frames = framesOf(analysis);
        ASSERT_EQ(frames.size(), 1u) << c.name;
        std::vector<int> kept;
        for (const FaceSample& f : frames[0].faces) kept.push_back(f.track);
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST(LayoutFrames, PairsMappedFacesWithTheirSpeakersAndKeepsFlags) {
    VisualAnalysis analysis =
        analysisOf({sample(11, {face(0.3, 0.4, 0.3, 1, "P1"), face(0.7, 0.4, 0.3, 2, "P2"), face(0.5, 0.4, 0.3, 3)},
                          false, true)});
    analysis.persons = {person("P1"), person("P2")};
    // Only P2 maps to a speaker, so of the two labelled faces only track 2 becomes a speaker face.
    // The unlabelled track 3 does not.
    analysis.personToSpeaker = {{"P2", "S_B"}};
    const auto frames = framesOf(analysis);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].speakerFaces.size(), 1u);
    EXPECT_EQ(frames[0].speakerFaces[0].speaker, "S_B");
    EXPECT_EQ(frames[0].speakerFaces[0].face.track, 2);
    // The sample's screen flag (true) and cut flag (false) carry over into the frame.
    EXPECT_TRUE(frames[0].screen);
    EXPECT_FALSE(frames[0].cut);
}

TEST(LayoutFrames, TheLastSpeakerStaysActiveForTwoSeconds) {
    // A's word ends at 10.9; with its 0.25 s tail the last frame that hears A is 11.1.
    const Transcript transcript = transcriptOf({word(10.5, 10.9, "A")});
    const auto frames = framesOf(analysisOf(samplesEvery(10, 15, [](double) { return std::vector<FaceSample>{}; })),
                                 transcript, 10, 15);
    const auto activeAt = [&](double t) {
        for (const auto& f : frames)
            if (std::abs(f.t - t) < 1e-6) return f.active;
        ADD_FAILURE() << "no frame at " << t;
        return std::optional<std::string>{};
    };
    // Before A's word starts, nobody is active.
    EXPECT_EQ(activeAt(10.4), std::nullopt);
    EXPECT_EQ(activeAt(11.1), "A");
    EXPECT_EQ(activeAt(13.1), "A"); // exactly 2 s after the last frame that heard A
    // 13.2 is past 11.1 + 2 s, so the activity has lapsed.
    EXPECT_EQ(activeAt(13.2), std::nullopt);
}

TEST(LayoutFrames, OnlySamplesInsideTheClipBecomeFramesButTheCleanUpSeesAroundIt) {
    // A cut just before the clip makes the one on its first sample part of a burst.
    const auto frames = framesOf(analysisOf({sample(9.0), sample(9.9, {}, true), sample(10.0, {}, true),
                                             sample(11.0), sample(12.0), sample(12.0001), sample(12.5)}));
    std::vector<double> times;
    for (const auto& f : frames) times.push_back(f.t);
    // 12.0001 still becomes a frame although the clip ends at 12. The samples at 9.0, 9.9 and 12.5
    // do not.
    EXPECT_EQ(times, (std::vector<double>{10.0, 11.0, 12.0, 12.0001}));
    EXPECT_FALSE(frames[0].cut);

    // With no sample between 10 and 12 there are no frames at all.
    EXPECT_TRUE(framesOf(analysisOf({sample(5), sample(20)})).empty());
}

// Words of one speaker join while the gap is under 1 s: the gap from 1.3 to 2.2 joins, but 2.3 to
// 3.3, exactly 1.0 s, splits. Another speaker's word ends a turn, while a word without a speaker
// is skipped and leaves the turn whole. A word outside the 0–10 window yields nothing.
TEST(LayoutFrames, SpeakerTurnsJoinWordsLessThanASecondApart) {
    struct Case {
        const char* name;
        std::vector<Transcript::Word> words;
        std::vector<LayoutPlanner::SpeakerTurn> turns;
    } cases[] = {
        {"0.9 s apart", {word(1.0, 1.3, "A"), word(2.2, 2.5, "A")}, {{"A", 1.0, 2.5}}},
        {"1.0 s apart", {word(1.3, 2.3, "A"), word(3.3, 3.5, "A")}, {{"A", 1.3, 2.3}, {"A", 3.3, 3.5}}},
        {"other speaker between",
         {word(1.0, 1.3, "A"), word(1.4, 1.6, "B"), word(1.7, 1.9, "A")},
         {{"A", 1.0, 1.3}, {"B", 1.4, 1.6}, {"A", 1.7, 1.9}}},
        {"words without a speaker skipped", {word(1.0, 1.3, "A"), word(1.4, 1.6, {}), word(1.7, 1.9, "A")}, {{"A", 1.0, 1.9}}},
        {"outside the window", {word(50, 51, "A")}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutPlanner::speakerTurns(transcriptOf(c.words), 0, 10), c.turns) << c.name;
}
