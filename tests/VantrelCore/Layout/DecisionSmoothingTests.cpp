/*
 * Tests two planner functions: LayoutPlanner::smoothDecisions, which lets short runs of per-frame
 * layout decisions give way to a neighbour, and the static fillFaceGaps, which gives face-less
 * fill frames a neighbouring face. build lays out runs of frames one after another at a fixed
 * spacing, with synthetic faces, cut flags and override region numbers. runsOf then compresses the
 * decisions back into (decision, length) pairs, so each expectation reads as runs. Every case
 * names the run that should give way or stay.
 */
#include "LayoutFixtures.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::layouttest;

namespace {
// A stretch of frames with one decision; `faces` tracks are visible in the
// first `facedFrames` of them (all when −1).
struct Stretch {
    Decision decision;
    int count;
    std::vector<int> faces;
    int facedFrames = -1;
    // Override region number given to every frame of the run; −1 means none.
    int region = -1;
    // When set, only the run's first frame is marked as a cut.
    bool cutFirst = false;
};

struct Timeline {
    std::vector<Decision> decisions;
    std::vector<Frame> frames;
    std::vector<int> regions;
};

// Frame times are index × step rounded to the millisecond, so runs follow each other without gaps.
// Each track's face is centred at x = 0.2 + 0.2 × track, so different tracks sit in different
// places.
Timeline build(const std::vector<Stretch>& runs, double step = 0.1) {
    Timeline line;
    for (const Stretch& run : runs)
        for (int i = 0; i < run.count; ++i) {
            std::vector<FaceSample> faces;
            if (run.facedFrames < 0 || i < run.facedFrames)
                for (int track : run.faces) faces.push_back(face(0.2 + 0.2 * track, 0.4, 0.3, track));
            Frame frame = frameOf(ms(double(line.frames.size()) * step), faces);
            // Only the first frame of a cutFirst run carries the cut flag, so the rest of the run
            // counts as continuous.
            frame.cut = run.cutFirst && i == 0;
            line.frames.push_back(frame);
            line.decisions.push_back(run.decision);
            line.regions.push_back(run.region);
        }
    return line;
}

// The decisions as (decision, length) runs.
std::vector<std::pair<Decision, int>> runsOf(const std::vector<Decision>& decisions) {
    std::vector<std::pair<Decision, int>> runs;
    for (const Decision& d : decisions)
        if (!runs.empty() && runs.back().first == d)
            ++runs.back().second;
        else
            runs.push_back({d, 1});
    return runs;
}

// Smooths with a default-constructed planner, so its default thresholds decide which runs count as
// short.
std::vector<std::pair<Decision, int>> smoothed(const std::vector<Stretch>& runs, double step = 0.1) {
    Timeline line = build(runs, step);
    LayoutPlanner{}.smoothDecisions(line.decisions, line.frames, line.regions);
    return runsOf(line.decisions);
}

const Decision onA = fill({1}, "A");
const Decision onB = fill({2}, "B");
const Decision onC = fill({3}, "C");
// A split decision carries both tracks and no speaker.
const Decision split12{LayoutMode::split, {1, 2}, {}};
} // namespace

// At the default 0.1 s spacing, a run of 8 frames lasts 0.8 s. B gives way to A when A's face
// shows in 4 of B's 8 frames, but not in 3. A 1.2 s split showing A merges, while a 1.6 s split
// stays. A 0.2 s run merges into the earlier neighbour even without its faces. Runs that start at
// a cut or fill a whole override region stay. At a region's edge only the neighbour inside the
// region is eligible, so B joins C, and a first run joins the run after it.
TEST(DecisionSmoothing, ShortRunsGiveWayToANeighbourWhoseFacesTheyShow) {
    using Runs = std::vector<std::pair<Decision, int>>;
    struct Case {
        const char* name;
        std::vector<Stretch> runs;
        Runs expected;
    } cases[] = {
        {"0.8 s on B showing A in 4 of 8 frames",
         {{onA, 30, {1}}, {onB, 4, {1, 2}}, {onB, 4, {2}}, {onA, 30, {1}}},
         {{onA, 68}}},
        {"0.8 s on B showing A in 3 of 8 frames",
         {{onA, 30, {1}}, {onB, 3, {1, 2}}, {onB, 5, {2}}, {onA, 30, {1}}},
         {{onA, 30}, {onB, 8}, {onA, 30}}},
        {"1.2 s split showing A throughout", {{onA, 30, {1}}, {split12, 12, {1, 2}}, {onA, 30, {1}}}, {{onA, 72}}},
        {"1.6 s split stays", {{onA, 30, {1}}, {split12, 16, {1, 2}}, {onA, 30, {1}}},
         {{onA, 30}, {split12, 16}, {onA, 30}}},
        {"0.2 s run without the neighbours' faces", {{onA, 30, {1}}, {onB, 2, {2}}, {split12, 30, {1, 2}}},
         {{onA, 32}, {split12, 30}}},
        {"a short run that starts at a cut stays", {{onA, 30, {1}}, {onB, 5, {1, 2}, -1, -1, true}, {onA, 30, {1}}},
         {{onA, 30}, {onB, 5}, {onA, 30}}},
        {"a short run that is a whole override region stays",
         {{onA, 30, {1}}, {onB, 5, {1, 2}, -1, 0}, {onA, 30, {1}}},
         {{onA, 30}, {onB, 5}, {onA, 30}}},
        {"at a region's edge only the neighbour inside counts",
         {{onA, 30, {1}}, {onB, 5, {1, 2, 3}, -1, 0}, {onC, 30, {3}, -1, 0}},
         {{onA, 30}, {onC, 35}}},
        {"the first run takes the one after it", {{onB, 5, {1, 2}}, {onA, 30, {1}}}, {{onA, 35}}},
        {"a single frame", {{onB, 1, {2}}}, {{onB, 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(smoothed(c.runs), c.expected) << c.name;
}

TEST(DecisionSmoothing, FrameCountsFollowTheSampleSpacing) {
    // 0.5 s apart: 3 frames for a layout change, 2 for a face change, 1 tiny.
    using Runs = std::vector<std::pair<Decision, int>>;
    // At 0.5 s spacing, two split frames (1.0 s) merge into A, while three (1.5 s) stay.
    EXPECT_EQ(smoothed({{onA, 6, {1, 2}}, {split12, 2, {1, 2}}, {onA, 6, {1, 2}}}, 0.5), (Runs{{onA, 14}}));
    EXPECT_EQ(smoothed({{onA, 6, {1, 2}}, {split12, 3, {1, 2}}, {onA, 6, {1, 2}}}, 0.5),
              (Runs{{onA, 6}, {split12, 3}, {onA, 6}}));
    // A single B frame merges into A, but two B frames stay.
    EXPECT_EQ(smoothed({{onA, 6, {1, 2}}, {onB, 1, {1, 2}}, {onA, 6, {1, 2}}}, 0.5), (Runs{{onA, 13}}));
    EXPECT_EQ(smoothed({{onA, 6, {1, 2}}, {onB, 2, {1, 2}}, {onA, 6, {1, 2}}}, 0.5),
              (Runs{{onA, 6}, {onB, 2}, {onA, 6}}));
    // A run of one frame is not tiny at this spacing (1 is not under 1).
    EXPECT_EQ(smoothed({{onA, 6, {1}}, {split12, 1, {}}, {onB, 6, {2}}}, 0.5),
              (Runs{{onA, 6}, {split12, 1}, {onB, 6}}));
}

TEST(DecisionSmoothing, LaterPassesMergeRunsThatGrewTogether) {
    // The short B run lacks A's face and stays at first; the split and the B
    // after it join it, and the grown run shows A often enough to give way.
    using Runs = std::vector<std::pair<Decision, int>>;
    // The B run shows faces only in its first frame (facedFrames 1), so A's face appears in 1 of
    // its 4 frames. Once the split and the second B run join it, the run has 8 frames with A in 1
    // + 2 + 2 = 5 of them. It then gives way, leaving 30 + 8 = 38 frames on A.
    EXPECT_EQ(smoothed({{onA, 30, {1}}, {onB, 4, {1, 2}, 1}, {split12, 2, {1, 2}}, {onB, 2, {1, 2}}, {onC, 30, {3}}}),
              (Runs{{onA, 38}, {onC, 30}}));
}

// Face-less fill frames copy the tracks of a neighbouring faced fill but keep their own speaker,
// as track 4 under B shows. A cut divides a gap between the faces before and after it. Frames
// inside an override region borrow nothing from outside it, and a split neighbour lends nothing.
TEST(DecisionSmoothing, FacelessFillFramesBorrowANeighboursFace) {
    const Decision on4 = fill({4}, "A"), faceless = fill({}, "A"), facelessB = fill({}, "B");
    struct Case {
        const char* name;
        std::vector<Stretch> runs;
        std::vector<Decision> expected;
    } cases[] = {
        {"a gap between two frames on track 4", {{on4, 2, {4}}, {faceless, 3, {}}, {on4, 1, {4}}},
         std::vector<Decision>(6, on4)},
        {"the speaker stays its own", {{on4, 1, {4}}, {facelessB, 1, {}}}, {on4, fill({4}, "B")}},
        {"a cut in the gap: the part after it takes the next face",
         {{on4, 1, {4}}, {faceless, 1, {}}, {faceless, 2, {}, -1, -1, true}, {fill({7}), 1, {7}}},
         {on4, on4, fill({7}, "A"), fill({7}, "A"), fill({7})}},
        {"not across an override edge",
         {{on4, 1, {4}}, {faceless, 2, {}, -1, 0}},
         {on4, faceless, faceless}},
        {"a faceless start takes the face after it", {{faceless, 2, {}}, {on4, 1, {4}}}, std::vector<Decision>(3, fill({4}, "A"))},
        {"split is no fill", {{split12, 1, {1, 2}}, {faceless, 1, {}}}, {split12, faceless}},
    };
    for (const Case& c : cases) {
        Timeline line = build(c.runs);
        LayoutPlanner::fillFaceGaps(line.decisions, line.frames, line.regions);
        EXPECT_EQ(line.decisions, c.expected) << c.name;
    }
}
