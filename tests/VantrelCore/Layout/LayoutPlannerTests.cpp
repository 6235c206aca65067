/*
 * Runs LayoutPlanner::plan end to end on synthetic interviews and checks the segments it returns.
 * Each segment has a time span, a layout and a speaker, plus panes whose crop keys move a virtual
 * camera over the source. interview samples faces every 0.1 s over 0–40 s, with P1 and P2 mapped
 * to S1 and S2. alternating builds fixed-length turns, and expectCovers checks that the segments
 * tile the clip. The cases cover missing analysis, single and alternating speakers, cuts, screen
 * sharing, a face leaving, smoothing and overrides.
 */
#include "LayoutFixtures.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::layouttest;

namespace {
// Two equal faces centred at x 0.3 and 0.7; later crop centres are compared with these values.
const FaceSample left = face(0.3, 0.4, 0.25, 1, "P1");
const FaceSample right = face(0.7, 0.4, 0.25, 2, "P2");

// An interview: two people mapped to S1 and S2, seen as `faces(t)` from 0 to 40 s.
template <typename Faces>
VisualAnalysis interview(Faces faces) {
    // The analysed range becomes 0–40 s, from the first sample at 0 to the last at 39.9 plus 0.1.
    VisualAnalysis analysis = analysisOf(samplesEvery(0, 40, faces));
    analysis.persons = {person("P1"), person("P2")};
    analysis.personToSpeaker = {{"P1", "S1"}, {"P2", "S2"}};
    return analysis;
}

VisualAnalysis bothVisible() {
    return interview([](double) { return std::vector<FaceSample>{left, right}; });
}

// Speakers taking turns of `turn` seconds from 0 to 40 s, S1 first.
Transcript alternating(double turn) {
    std::vector<Transcript::Word> words;
    // Turn i runs from i × turn to (i + 1) × turn, with even turns for S1 and odd ones for S2.
    // With turn 6, that gives S1 0–6, S2 6–12, S1 12–18 and so on, each with words every 0.4 s.
    for (int i = 0; i * turn < 40; ++i) speak(words, i % 2 ? "S2" : "S1", i * turn, (i + 1) * turn);
    return transcriptOf(words);
}

LayoutPlan planOf(const Clip& clip, const Transcript& transcript, const VisualAnalysis& analysis,
                  const LayoutPlanner& planner = {}) {
    return planner.plan(clip, Style{}, transcript, analysis);
}

std::vector<LayoutMode> layoutsOf(const LayoutPlan& plan) {
    std::vector<LayoutMode> layouts;
    for (const auto& s : plan.segments) layouts.push_back(s.layout);
    return layouts;
}

std::vector<std::optional<std::string>> speakersOf(const LayoutPlan& plan) {
    std::vector<std::optional<std::string>> speakers;
    for (const auto& s : plan.segments) speakers.push_back(s.speaker);
    return speakers;
}

// Segments follow each other without gaps from the clip's start to its end.
void expectCovers(const LayoutPlan& plan, const Clip& clip) {
    ASSERT_FALSE(plan.segments.empty());
    EXPECT_EQ(plan.segments.front().span.start, clip.start);
    EXPECT_EQ(plan.segments.back().span.end, clip.end);
    for (size_t i = 1; i < plan.segments.size(); ++i)
        EXPECT_EQ(plan.segments[i].span.start, plan.segments[i - 1].span.end);
    // The plan keeps the clip's aspect.
    EXPECT_EQ(plan.aspect, clip.aspect);
}
} // namespace

TEST(LayoutPlanner, WithoutAnalysedSamplesOneFillSegmentFramesTheContent) {
    Clip clip = clipOf(50, 60);
    clip.layout = LayoutMode::split;
    // The 50–60 s clip lies past the analysed 0–40 s, so despite its split layout the plan is a
    // single fill segment.
    const LayoutPlan plan = planOf(clip, {}, bothVisible());
    ASSERT_EQ(plan.segments.size(), 1u);
    const LayoutSegment& only = plan.segments[0];
    EXPECT_EQ(only.layout, LayoutMode::fill);
    EXPECT_EQ(only.span, (TimeSpan{50, 60}));
    EXPECT_EQ(only.speaker, std::nullopt);
    ASSERT_EQ(only.panes.size(), 1u);
    EXPECT_EQ(only.panes[0].dest, (NormRect{0, 0, 1, 1}));
    EXPECT_FALSE(only.panes[0].fit);
    ASSERT_EQ(only.panes[0].keys.size(), 1u);
    EXPECT_EQ(only.panes[0].keys[0].t, 50);
    EXPECT_FALSE(only.panes[0].keys[0].hold);
    // A full-height crop of a 1920x1080 source that is 0.31640625 wide spans 607.5 pixels, which
    // is 1080 × 9/16, so the crop is vertical. Its x = (1 − 0.31640625) / 2 = 0.341796875 centres
    // it.
    EXPECT_NEAR(only.panes[0].keys[0].crop.x, 0.341796875, 1e-12);
    EXPECT_NEAR(only.panes[0].keys[0].crop.w, 0.31640625, 1e-12);
    EXPECT_NEAR(only.panes[0].keys[0].crop.h, 1, 1e-12);

    // A screen recording's content box, from the map nearest the clip.
    VisualAnalysis withMap = bothVisible();
    ContentMap map;
    map.span = {0, 40};
    map.cells.assign(ContentMap::cellCount, 0);
    for (int r = 0; r < 45; ++r)
        for (int c = 0; c < 80; ++c) map.cells[size_t(r * ContentMap::width + c)] = 255;
    withMap.contentMaps = {map};
    const LayoutPlan boxed = planOf(clip, {}, withMap);
    ASSERT_EQ(boxed.segments.size(), 1u);
    const NormRect crop = boxed.segments[0].panes[0].keys[0].crop;
    EXPECT_NEAR(crop.h, 0.5, 1e-12);
    EXPECT_NEAR(crop.x + crop.w / 2, 0.25, 1e-12);

    // A document that does not know the picture's size: the whole picture.
    VisualAnalysis sizeless = bothVisible();
    // A width of 0 means there is no picture size. Even with samples and turns inside the analysed
    // range, the plan is then one segment with a single full-picture key at the clip's start.
    sizeless.width = 0;
    const LayoutPlan whole = planOf(clipOf(10, 20), alternating(10), sizeless);
    ASSERT_EQ(whole.segments.size(), 1u);
    EXPECT_EQ(whole.segments[0].panes[0].keys, (std::vector<CropKey>{{10, {0, 0, 1, 1}, false}}));
}

// alternating(40) gives S1 the whole 0–40 s. The 0.2-high face centred at x 0.5 yields one fill
// segment whose crop centres it, with the face taking 22 % of the crop height (0.2 / 0.22).
TEST(LayoutPlanner, OneSpeakerCentred) {
    const FaceSample centred = face(0.5, 0.4, 0.2, 1, "P1");
    const VisualAnalysis analysis = interview([&](double) { return std::vector<FaceSample>{centred}; });
    const Clip clip = clipOf(10.05, 19.97);
    const LayoutPlan plan = planOf(clip, alternating(40), analysis);
    expectCovers(plan, clip);
    ASSERT_EQ(plan.segments.size(), 1u);
    EXPECT_EQ(plan.segments[0].layout, LayoutMode::fill);
    EXPECT_EQ(plan.segments[0].speaker, "S1");
    const Pane& pane = plan.segments[0].panes[0];
    EXPECT_EQ(pane.keys.size(), 2u); // the camera never moves
    EXPECT_EQ(pane.keys[0].t, 10.05);
    EXPECT_NEAR(pane.crop(15).midX(), 0.5, 1e-9);
    EXPECT_NEAR(pane.crop(15).h, 0.2 / 0.22, 1e-9);
}

TEST(LayoutPlanner, TwoSpeakersAlternating) {
    const Clip clip = clipOf(10, 30);
    // Long turns: each speaker alone, the camera gliding from one to the other.
    const LayoutPlan longTurns = planOf(clip, alternating(6), bothVisible());
    expectCovers(longTurns, clip);
    // With 6 s turns, the 10–30 s clip starts inside S2's 6–12 turn and gets four fill segments.
    EXPECT_EQ(layoutsOf(longTurns), std::vector<LayoutMode>(4, LayoutMode::fill));
    // The clip starts inside S2's turn.
    EXPECT_EQ(speakersOf(longTurns), (std::vector<std::optional<std::string>>{"S2", "S1", "S2", "S1"}));
    for (size_t i = 1; i < longTurns.segments.size(); ++i) {
        const LayoutSegment& before = longTurns.segments[i - 1];
        const LayoutSegment& after = longTurns.segments[i];
        // Each change lands near the turn boundary plus 0.3 s (12.3, 18.3, 24.3, within 0.15). The
        // new pane starts from the crop the previous pane had at that moment, and 0.4 s later it
        // sits on the new speaker's face.
        EXPECT_NEAR(after.span.start, 6.0 * double(i + 1) + 0.3, 0.15) << i;
        EXPECT_EQ(after.panes[0].keys[0].crop, before.panes[0].crop(after.span.start)) << i;
        EXPECT_NEAR(after.panes[0].crop(after.span.start + 0.4).midX(), i % 2 ? 0.3 : 0.7, 1e-9) << i;
    }

    // Short turns: both at once.
    const LayoutPlan shortTurns = planOf(clip, alternating(2), bothVisible());
    expectCovers(shortTurns, clip);
    ASSERT_EQ(layoutsOf(shortTurns), std::vector<LayoutMode>{LayoutMode::split});
    EXPECT_NEAR(shortTurns.segments[0].panes[0].crop(20).midX(), 0.3, 1e-9);
    EXPECT_NEAR(shortTurns.segments[0].panes[1].crop(20).midX(), 0.7, 1e-9);
}

TEST(LayoutPlanner, ACutMakesTheCameraJumpInsteadOfGlide) {
    const Clip clip = clipOf(10, 17);
    VisualAnalysis analysis = bothVisible();
    const LayoutPlan glide = planOf(clip, alternating(6), analysis);
    ASSERT_EQ(glide.segments.size(), 2u);
    const double change = glide.segments[1].span.start;
    // Only the sample at the glide's change time is marked as a cut, so the change stays where it
    // was. The new pane's first key already sits on S1's face at 0.3 instead of continuing from
    // the previous crop.
    for (VisualSample& s : analysis.samples) s.cut = std::abs(s.t - change) < 1e-9;
    const LayoutPlan cut = planOf(clip, alternating(6), analysis);
    ASSERT_EQ(cut.segments.size(), 2u);
    EXPECT_EQ(cut.segments[1].span.start, change);
    const Pane& jumped = cut.segments[1].panes[0];
    EXPECT_NEAR(jumped.keys[0].crop.midX(), 0.3, 1e-9);
    EXPECT_NE(jumped.keys[0].crop, glide.segments[1].panes[0].keys[0].crop);
}

TEST(LayoutPlanner, AScreenShareShowsTheScreenAndTheWebcam) {
    // A screen recording with the presenter's webcam in a corner.
    VisualAnalysis analysis = interview([](double t) {
        return t < 20 ? std::vector<FaceSample>{left} : std::vector<FaceSample>{face(0.9, 0.85, 0.12, 1, "P1")};
    });
    // From 20 s the samples are screen recordings, with P1 as a 0.12-high face in the bottom-right
    // corner.
    for (VisualSample& s : analysis.samples) s.screen = s.t >= 20;
    const Clip clip = clipOf(10, 30, Aspect::vertical);
    const LayoutPlan plan = planOf(clip, alternating(40), analysis);
    expectCovers(plan, clip);
    ASSERT_EQ(layoutsOf(plan), (std::vector<LayoutMode>{LayoutMode::fill, LayoutMode::screenshare}));
    EXPECT_NEAR(plan.segments[1].span.start, 20, 1e-9);
    const LayoutSegment& share = plan.segments[1];
    ASSERT_EQ(share.panes.size(), 2u);
    EXPECT_TRUE(share.panes[0].fit);
    // The first pane fits the whole picture, while the second crops the webcam so that the face is
    // 42 % of its height (0.12 / 0.42).
    EXPECT_NEAR(share.panes[1].crop(25).h, 0.12 / 0.42, 1e-9);
    EXPECT_EQ(share.speaker, "S1");
}

TEST(LayoutPlanner, AFaceLeavingTheFrameKeepsTheCameraWhereItWas) {
    const VisualAnalysis analysis = interview([](double t) {
        // P1 drifts right by 0.02 per second and disappears from 15 s on.
        return t < 15 ? std::vector<FaceSample>{face(0.3 + (t - 10) * 0.02, 0.4, 0.2, 1, "P1")} : std::vector<FaceSample>{};
    });
    const Clip clip = clipOf(10, 20);
    const LayoutPlan plan = planOf(clip, alternating(40), analysis);
    expectCovers(plan, clip);
    ASSERT_EQ(plan.segments.size(), 1u);
    const Pane& pane = plan.segments[0].panes[0];
    EXPECT_EQ(pane.crop(16), pane.crop(19.9));
    // The camera holds where the face was last seen, at t = 14.9: 0.3 + 4.9 × 0.02 = 0.398. Crops
    // at 16 and 19.9 are therefore equal.
    EXPECT_NEAR(pane.crop(19.9).midX(), 0.3 + 4.9 * 0.02, 0.01);
}

TEST(LayoutPlanner, ShortFlickersAreSmoothedAway) {
    // S1 talks for 20 s; S2 drops a short "yeah" in the middle, and a face
    // detection misses two samples.
    std::vector<Transcript::Word> words;
    speak(words, "S1", 0, 15);
    words.push_back(word(15.2, 15.5, "S2"));
    speak(words, "S1", 15.6, 30);
    VisualAnalysis analysis = bothVisible();
    for (VisualSample& s : analysis.samples)
        if (s.t > 12.05 && s.t < 12.25) s.faces.clear();
    const Clip clip = clipOf(10, 25);

    const LayoutPlan plan = planOf(clip, transcriptOf(words), analysis);
    expectCovers(plan, clip);
    // Neither S2's 0.3 s word nor the two missing detections break the single S1 fill, and the
    // camera keeps just two keys.
    EXPECT_EQ(layoutsOf(plan), std::vector<LayoutMode>{LayoutMode::fill});
    EXPECT_EQ(speakersOf(plan), (std::vector<std::optional<std::string>>{"S1"}));
    EXPECT_EQ(plan.segments[0].panes[0].keys.size(), 2u);

    LayoutPlanner twitchy;
    // With minSegment and minHold at 0, the same input yields more than one segment, so these
    // settings are what keep the plan whole above.
    twitchy.minSegment = twitchy.minHold = 0;
    EXPECT_GT(planOf(clip, transcriptOf(words), analysis, twitchy).segments.size(), 1u);
}

TEST(LayoutPlanner, SegmentEdgesFallOnOverrideEdges) {
    Clip clip = clipOf(10.05, 20);
    clip.layoutOverrides = {{13.05, 16, LayoutMode::split, {}}};
    const LayoutPlan plan = planOf(clip, alternating(40), bothVisible());
    expectCovers(plan, clip);
    ASSERT_EQ(layoutsOf(plan), (std::vector<LayoutMode>{LayoutMode::fill, LayoutMode::split, LayoutMode::fill}));
    // Segment edges match the override's bounds exactly.
    EXPECT_EQ(plan.segments[1].span.start, 13.05);
    EXPECT_EQ(plan.segments[1].span.end, 16);
    // After the override the camera is placed afresh, not carried over from the split.
    EXPECT_EQ(plan.segments[2].panes[0].keys.size(), 2u);
    EXPECT_NEAR(plan.segments[2].panes[0].keys[0].crop.midX(), 0.3, 1e-9);
}
