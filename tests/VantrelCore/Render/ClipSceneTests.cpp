/*
 * Checks ClipScene against the clip data it is built from: output size from aspect and scale, the
 * layout plan (centred, story-based, or with hand-set crops laid over), the timed texts and B-roll
 * kept in output time, whether a scene can be restyled while keeping its cut list and plan, and
 * the frames it composes. The helpers at the top build clips, inserts, overlays, crop overrides
 * and segments with fixed defaults, so each test sets only the fields it examines. The frame tests
 * go through a fixture that pairs a 192×108 source with a compositor sized for a vertical clip at
 * scale 0.1.
 */
#include "Render/ClipScene.h"

#include "FrameCompositorTestFrames.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Every clip gets the id "c1" and defaults to vertical; tests then set crops, removed spans, story
// parts or inserts on the copy.
Clip clipOf(double start, double end, Aspect aspect = Aspect::vertical) {
    Clip clip;
    clip.id = "c1";
    clip.start = start;
    clip.end = end;
    clip.aspect = aspect;
    return clip;
}

// The file defaults to "b.mp4" so the insert counts as having footage; passing std::nullopt or ""
// builds the inserts that must be dropped. The offset is the footage time at the insert's start.
BRoll brollItem(std::string id, double start, double end, BRoll::Mode mode, std::optional<std::string> file = "b.mp4",
                double offset = 0) {
    BRoll item;
    item.id = std::move(id);
    item.start = start;
    item.end = end;
    item.mode = mode;
    item.file = std::move(file);
    item.offset = offset;
    return item;
}

// Only id and span vary; text, position, size and colours are fixed.
TextOverlay textOverlay(std::string id, double start, double end) {
    TextOverlay text;
    text.id = std::move(id);
    text.text = "Look here";
    text.start = start;
    text.end = end;
    text.x = 0.5;
    text.y = 0.3;
    text.size = 0.5;
    text.textColor = "#FFFFFF";
    text.accentColor = "#000000";
    return text;
}

// Non-fit by default; fit overrides act only in screen-share segments.
CropOverride cropOver(double start, double end, NormRect crop, bool fit = false) {
    CropOverride override;
    override.start = start;
    override.end = end;
    override.crop = crop;
    override.fit = fit;
    return override;
}

// The speaker is left unset, which the tests compare against as "no speaker".
LayoutSegment segmentOver(double start, double end, LayoutMode layout, std::vector<Pane> panes) {
    LayoutSegment segment;
    segment.layout = layout;
    segment.span = {start, end};
    segment.panes = std::move(panes);
    return segment;
}

// Compares only the visible planeWidth bytes of each row in all three planes, so padding past the
// row end (the stride) never makes equal pictures differ.
bool sameFrames(const ComposedFrame& a, const ComposedFrame& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < a.planeHeight(i); ++y)
            if (!std::equal(a.plane(i) + y * a.stride(i), a.plane(i) + y * a.stride(i) + a.planeWidth(i),
                            b.plane(i) + y * b.stride(i)))
                return false;
    return true;
}

// Each size is the aspect's full render size times the scale, rounded; for portrait at 0.35,
// 1080×0.35 = 378 and 1350×0.35 = 472.5, which rounds up to 473.
TEST(ClipSceneSize, OutputSizeIsTheRenderSizeTimesTheScaleRounded) {
    struct Case {
        Aspect aspect;
        double scale;
        double width, height;
    } cases[] = {{Aspect::portrait, 0.5, 540, 675},   {Aspect::vertical, 0.35, 378, 672}, {Aspect::vertical, 1, 1080, 1920},
                 {Aspect::square, 0.4, 432, 432},     {Aspect::landscape, 0.4, 768, 432}, {Aspect::portrait, 0.35, 378, 473}};
    for (const Case& c : cases) {
        const FrameSize size = ClipScene::outputSize(c.aspect, c.scale);
        EXPECT_EQ(size.width, c.width) << c.scale;
        EXPECT_EQ(size.height, c.height) << c.scale;
    }
    // The source here is 1920×1080, yet the output is the same as outputSize(portrait, 0.5): only
    // aspect and scale count.
    const ClipScene scene(clipOf(0, 5, Aspect::portrait), Style{}, Transcript{}, nullptr, 1920, 1080, 0.5);
    EXPECT_EQ(scene.outputWidth(), 540);
    EXPECT_EQ(scene.outputHeight(), 675);
}

TEST(ClipScenePlan, CentredPlanShowsTheMiddleInTheOutputShape) {
    struct Case {
        Aspect aspect;
        double sourceWidth, sourceHeight;
        NormRect crop;
    } cases[] = {
        {Aspect::vertical, 1920, 1080, {(1 - 0.31640625) / 2, 0, 0.31640625, 1}},
        {Aspect::vertical, 1080, 1920, {0, 0, 1, 1}},
        {Aspect::landscape, 1080, 1920, {0, (1 - 0.31640625) / 2, 1, 0.31640625}},
        {Aspect::square, 1000, 1000, {0, 0, 1, 1}},
        {Aspect::square, 640, 0, {0.5 - 1.0 / 1280, 0, 1.0 / 640, 1}}, // no height counts as 1
    };
    // Vertical from 1920×1080: the 9:16 window is 1080×9/16 = 607.5 px wide, and 607.5/1920 =
    // 0.31640625 of the width, centred. Landscape from a 1080×1920 source uses the same fraction
    // of the height.
    for (const Case& c : cases) {
        const LayoutPlan plan = LayoutPlan::centred(clipOf(3, 9, c.aspect), c.sourceWidth, c.sourceHeight);
        EXPECT_EQ(plan.aspect, c.aspect);
        ASSERT_EQ(plan.segments.size(), 1u);
        const LayoutSegment& segment = plan.segments[0];
        EXPECT_EQ(segment.layout, LayoutMode::fill);
        EXPECT_EQ(segment.span, (TimeSpan{3, 9}));
        EXPECT_FALSE(segment.speaker);
        ASSERT_EQ(segment.panes.size(), 1u);
        EXPECT_EQ(segment.panes[0].dest, (NormRect{0, 0, 1, 1}));
        EXPECT_FALSE(segment.panes[0].fit);
        ASSERT_EQ(segment.panes[0].keys.size(), 1u);
        const CropKey& key = segment.panes[0].keys[0];
        // The single key sits at the clip's start (3), not at zero.
        EXPECT_EQ(key.t, 3);
        EXPECT_FALSE(key.hold);
        EXPECT_NEAR(key.crop.x, c.crop.x, 1e-9);
        EXPECT_NEAR(key.crop.y, c.crop.y, 1e-9);
        EXPECT_NEAR(key.crop.w, c.crop.w, 1e-9);
        EXPECT_NEAR(key.crop.h, c.crop.h, 1e-9);
    }

    // Without analysis the scene uses it, with the clip's crops laid over.
    Clip clip = clipOf(0, 10);
    clip.crops = {cropOver(5, 8, {0.1, 0.1, 0.3, 0.5})};
    const ClipScene scene(clip, Style{}, Transcript{}, nullptr, 1920, 1080, 0.1);
    // Without analysis there is no square half plan either.
    EXPECT_EQ(scene.plan(), LayoutPlan::centred(clip, 1920, 1080).applying(clip.crops));
    EXPECT_FALSE(scene.halfPlan());
}

TEST(ClipScenePlan, HandSetCropsReplaceThePlannedLayoutOverTheirSpan) {
    const Pane planned{{0, 0, 1, 1}, {CropKey{0, {0.3, 0, 0.3, 1}, false}}, false};
    const Pane screen{{0, 0, 1, 0.6}, {CropKey{0, {0, 0, 1, 1}, false}}, true};
    const Pane face{{0, 0.6, 1, 0.4}, {CropKey{0, {0.4, 0.1, 0.2, 0.3}, false}}, false};
    const LayoutPlan fill{Aspect::vertical, {segmentOver(0, 10, LayoutMode::fill, {planned})}};
    const LayoutPlan screenshare{Aspect::vertical, {segmentOver(0, 10, LayoutMode::screenshare, {face, screen})}};
    const CropOverride manual = cropOver(5, 8, {0.5, 0.2, 0.3, 0.6});
    const CropOverride fitted = cropOver(5, 8, {0.1, 0.1, 0.5, 0.5}, true);

    EXPECT_EQ(fill.applying({}), fill);
    // A fit crop acts only inside screen-share segments.
    EXPECT_EQ(fill.applying({fitted}), fill);

    // The manual crop at 5–8 cuts the 0–10 fill segment in three. The middle takes the crop's keys
    // in a full-frame non-fit pane and is tagged speaker "manual"; the outer parts keep the
    // planned pane.
    const LayoutPlan cut = fill.applying({manual});
    ASSERT_EQ(cut.segments.size(), 3u);
    EXPECT_EQ(cut.segments[0], segmentOver(0, 5, LayoutMode::fill, {planned}));
    LayoutSegment expectedManual = segmentOver(5, 8, LayoutMode::fill, {Pane{{0, 0, 1, 1}, manual.keys(), false}});
    expectedManual.speaker = "manual";
    EXPECT_EQ(cut.segments[1], expectedManual);
    EXPECT_EQ(cut.segments[2], segmentOver(8, 10, LayoutMode::fill, {planned}));

    // A fit crop in a screen-share segment replaces only the keys of the fit (screen) pane. The
    // face pane and the unset speaker stay as they were.
    const LayoutPlan reframed = screenshare.applying({fitted});
    ASSERT_EQ(reframed.segments.size(), 3u);
    EXPECT_EQ(reframed.segments[0].span, (TimeSpan{0, 5}));
    EXPECT_EQ(reframed.segments[2].span, (TimeSpan{8, 10}));
    Pane reframedScreen = screen;
    reframedScreen.keys = fitted.keys();
    EXPECT_EQ(reframed.segments[1], segmentOver(5, 8, LayoutMode::screenshare, {face, reframedScreen}));

    // Crops are taken in time order whatever their order in the clip; slivers
    // of 0.01 s or less between them vanish.
    const LayoutPlan two = fill.applying({cropOver(6, 9.995, {0, 0, 1, 1}), cropOver(1, 3, {0, 0, 1, 1})});
    std::vector<TimeSpan> spans;
    for (const auto& segment : two.segments) spans.push_back(segment.span);
    EXPECT_EQ(spans, (std::vector<TimeSpan>{{0, 1}, {1, 3}, {3, 6}, {6, 9.995}}));
}

// Story parts 2–4, 4.5–6 and 10–12 with empty analysis. The joined plan reaches 0.6 s past the
// clip's ends (1.4 and 12.6). Every segment must last over 0.01 s and start no earlier than the
// previous one ends.
TEST(ClipScenePlan, StoryPartsArePlannedOneByOneAndJoinedWithoutOverlap) {
    Clip clip = clipOf(2, 12);
    clip.story = {StoryPart{2, 4, {}}, StoryPart{4.5, 6, {}}, StoryPart{10, 12, {}}};
    const LayoutPlan plan = ClipScene::plannedLayout(clip, Style{}, Transcript{}, VisualAnalysis{});
    EXPECT_EQ(plan.aspect, Aspect::vertical);
    ASSERT_FALSE(plan.segments.empty());
    EXPECT_NEAR(plan.segments.front().span.start, 1.4, 1e-9);
    EXPECT_NEAR(plan.segments.back().span.end, 12.6, 1e-9);
    for (std::size_t i = 0; i < plan.segments.size(); ++i) {
        EXPECT_GT(plan.segments[i].span.end - plan.segments[i].span.start, 0.01);
        if (i > 0) {
            EXPECT_LE(plan.segments[i - 1].span.end, plan.segments[i].span.start);
        }
    }
}

TEST(ClipSceneTimedParts, ItemsInRemovedPartsOrWithoutFileAreDropped) {
    Clip clip = clipOf(0, 10);
    // The removed span 3–5 wholly holds t1 (3.2–4.8) and b1 (3.1–4.9). b2 has no file and b4 an
    // empty one, so only t2 and b3 remain, their spans mapped through the cut list into output
    // time.
    clip.removed = {{3, 5}};
    clip.texts = {textOverlay("t1", 3.2, 4.8), textOverlay("t2", 6, 7)};
    clip.broll = {brollItem("b1", 3.1, 4.9, BRoll::Mode::fill), brollItem("b2", 1, 2, BRoll::Mode::fill, std::nullopt),
                  brollItem("b3", 6, 8, BRoll::Mode::pip), brollItem("b4", 8, 9, BRoll::Mode::pip, "")};
    const ClipScene scene(clip, Style{}, Transcript{}, nullptr, 192, 108, 0.1);
    ASSERT_EQ(scene.texts().size(), 1u);
    EXPECT_EQ(scene.texts()[0].overlay.id, "t2");
    EXPECT_EQ(scene.texts()[0].span, scene.cuts().outputSpan({6, 7}));
    ASSERT_EQ(scene.broll().size(), 1u);
    EXPECT_EQ(scene.broll()[0].item.id, "b3");
    EXPECT_EQ(scene.broll()[0].span, scene.cuts().outputSpan({6, 8}));
}

TEST(ClipSceneTimedParts, LaterBRollWinsWhereInsertsOverlap) {
    Clip clip = clipOf(0, 10);
    // early runs 1–6 with footage from 10, late runs 3–4 with footage from 2. At 2.5 early shows
    // footage 10 + 1.5 = 11.5. At 4 late has ended and early resumes at 10 + 3 = 13. Starts count
    // as inside, ends do not, so 6 shows nothing.
    clip.broll = {brollItem("early", 1, 6, BRoll::Mode::fill, "a.mp4", 10), brollItem("late", 3, 4, BRoll::Mode::pip, "b.mp4", 2)};
    const ClipScene scene(clip, Style{}, Transcript{}, nullptr, 192, 108, 0.1);
    struct Case {
        double t;
        std::optional<std::string> id;
        double footage;
    } cases[] = {{0.5, std::nullopt, 0}, {1, "early", 10}, {2.5, "early", 11.5}, {3, "late", 2},
                 {3.5, "late", 2.5},     {4, "early", 13},  {6, std::nullopt, 0}};
    for (const Case& c : cases) {
        const auto showing = scene.brollShowing(c.t);
        ASSERT_EQ(showing.has_value(), c.id.has_value()) << c.t;
        if (!showing) continue;
        EXPECT_EQ(showing->item.id, *c.id) << c.t;
        EXPECT_NEAR(showing->footageTime, c.footage, 1e-9) << c.t;
    }
}

// The split insert spans 1–2: 1.5 is inside it, 2 is its excluded end, and 5 has no insert.
TEST(ClipSceneTimedParts, SplitTestFollowsSplitInsertsAndSplitSegments) {
    Clip clip = clipOf(0, 10);
    clip.broll = {brollItem("b1", 1, 2, BRoll::Mode::split)};
    clip.crops = {};
    const ClipScene scene(clip, Style{}, Transcript{}, nullptr, 192, 108, 0.1);
    EXPECT_TRUE(scene.isSplitAt(1.5));
    EXPECT_FALSE(scene.isSplitAt(2));
    EXPECT_FALSE(scene.isSplitAt(5));
}

// Both conditions are needed: a split insert and an analysis pointer. Pip-only with analysis, or
// split without it, gives no half plan.
TEST(ClipScenePlan, SquareHalfPlanOnlyForSplitBRollWithAnalysis) {
    Clip clip = clipOf(0, 10);
    clip.broll = {brollItem("b1", 1, 2, BRoll::Mode::pip)};
    const VisualAnalysis analysis;
    EXPECT_FALSE(ClipScene(clip, Style{}, Transcript{}, &analysis, 192, 108, 0.1).halfPlan());
    clip.broll.push_back(brollItem("b2", 3, 4, BRoll::Mode::split));
    EXPECT_FALSE(ClipScene(clip, Style{}, Transcript{}, nullptr, 192, 108, 0.1).halfPlan());
    const ClipScene scene(clip, Style{}, Transcript{}, &analysis, 192, 108, 0.1);
    ASSERT_TRUE(scene.halfPlan());
    EXPECT_EQ(scene.halfPlan()->aspect, Aspect::square);
    // The half plan is square while the main plan keeps the clip's vertical aspect.
    EXPECT_EQ(scene.plan().aspect, Aspect::vertical);
}

// restyled gives a new scene only when caption style, hook or texts change. Changes to crops,
// aspect, removed spans, end, inserts, pause cleanup, layout mode or story parts return nothing,
// so the caller must build a fresh scene. Filler removal is on, so word fixes can alter the cuts.
TEST(ClipSceneRestyled, KeepsLayoutWorkOnlyWhenNothingItDependsOnChanged) {
    Transcript transcript;
    transcript.words = {{"so", 1.0, 1.3}, {"hello", 2.0, 2.4}, {"there", 2.5, 2.9}, {"friend", 3.0, 3.4}};
    Style style;
    style.cleanup.removeFillers = true;
    style.cleanup.fillerWords = Cleanup::defaultFillers();
    const Clip clip = clipOf(0, 5);
    const ClipScene scene(clip, style, transcript, nullptr, 192, 108, 0.1);

    // Copies the original clip and style, applies one change and asks the original scene; the
    // transcript stays the same.
    auto changed = [&](auto change) {
        Clip c = clip;
        Style s = style;
        change(c, s);
        return scene.restyled(c, s, transcript);
    };
    EXPECT_TRUE(changed([](Clip&, Style& s) { s.captions.templateKind = CaptionStyle::Template::karaoke; }));
    EXPECT_TRUE(changed([](Clip& c, Style&) { c.hook = "New hook"; }));
    EXPECT_TRUE(changed([](Clip& c, Style&) { c.texts = {textOverlay("t1", 1, 2)}; }));
    EXPECT_FALSE(changed([](Clip& c, Style&) { c.crops = {cropOver(1, 2, {0, 0, 0.5, 0.5})}; }));
    EXPECT_FALSE(changed([](Clip& c, Style&) { c.aspect = Aspect::square; }));
    EXPECT_FALSE(changed([](Clip& c, Style&) { c.removed = {{1, 2}}; }));
    EXPECT_FALSE(changed([](Clip& c, Style&) { c.end = 4.5; }));
    EXPECT_FALSE(changed([](Clip& c, Style&) { c.broll = {brollItem("b1", 1, 2, BRoll::Mode::pip)}; }));
    EXPECT_FALSE(changed([](Clip&, Style& s) { s.cleanup.removePauses = true; }));
    EXPECT_FALSE(changed([](Clip&, Style& s) { s.layout = LayoutMode::split; }));
    EXPECT_FALSE(changed([](Clip& c, Style&) { c.story = {StoryPart{0, 2, {}}, StoryPart{3, 5, {}}}; }));

    // Unchanged fixes keep the cut list; changed ones make it anew.
    const auto restyled = changed([](Clip&, Style& s) { s.captions.templateKind = CaptionStyle::Template::clean; });
    ASSERT_TRUE(restyled);
    // With fixes unchanged, the restyled scene keeps the same cut list, plan and output size, and
    // takes the new style.
    EXPECT_EQ(restyled->cuts(), scene.cuts());
    EXPECT_EQ(restyled->plan(), scene.plan());
    EXPECT_EQ(restyled->outputWidth(), scene.outputWidth());
    EXPECT_EQ(restyled->style().captions.templateKind, CaptionStyle::Template::clean);

    Clip fixed = clip;
    fixed.fixes = {WordFix{2.0, 2.4, "um"}};
    // Filler removal is on, so the fix changes the cuts. The new list equals one built afresh from
    // the fixed clip, while the plan is still reused.
    const auto refixed = scene.restyled(fixed, style, transcript);
    ASSERT_TRUE(refixed);
    EXPECT_NE(refixed->cuts(), scene.cuts());
    EXPECT_EQ(refixed->cuts(), CutList::make(fixed, style, transcript));
    EXPECT_EQ(refixed->plan(), scene.plan());
}

// A vertical clip at scale 0.1 is 108×192, matching the compositor's output size for this 192×108
// source.
class ClipSceneFrame : public ::testing::Test {
protected:
    // A red source with a green top strip, a blue B-roll frame.
    const DecodedFrame source = yuvFrame(192, 108, [](int, int y) { return y < 10 ? green : red; });
    const DecodedFrame brollFrame = solidFrame(64, 36, blue);
    const FrameCompositor compositor{108, 192, 192, 108};

    // Each call builds a fresh scene without analysis at scale 0.1, so its output size matches the
    // compositor's.
    ComposedFrame render(const Clip& clip, double t, bool overlays, const DecodedFrame* broll) {
        const ClipScene scene(clip, Style{}, Transcript{}, nullptr, 192, 108, 0.1);
        ComposedFrame out;
        scene.frame(source, t, compositor, overlays, broll, out);
        return out;
    }
};

TEST_F(ClipSceneFrame, PlainFramesIgnoreAnIdleBRollFrameAndOverlaysOff) {
    Clip clip = clipOf(0, 10);
    clip.texts = {textOverlay("t1", 0, 10)};
    clip.broll = {brollItem("b1", 6, 8, BRoll::Mode::fill)};
    // At t = 1 the insert (6–8) is idle, so passing a B-roll frame must change nothing. With
    // overlays off, the frame must equal composing the centred plan's only segment bare.
    const ComposedFrame plain = render(clip, 1, false, nullptr);
    ASSERT_EQ(plain.width(), 108);
    ASSERT_EQ(plain.height(), 192);
    EXPECT_TRUE(near(rgbAt(plain, 54, 100), red, 6));

    ComposedFrame expected;
    compositor.compose(source, &LayoutPlan::centred(clip, 192, 108).segments[0], 1, {}, expected);
    EXPECT_TRUE(sameFrames(plain, expected));
    EXPECT_TRUE(sameFrames(render(clip, 1, false, &brollFrame), plain));
    EXPECT_FALSE(sameFrames(render(clip, 1, true, nullptr), plain)); // the text overlay
}

TEST_F(ClipSceneFrame, BRollFillPictureInPictureAndSplit) {
    Clip clip = clipOf(0, 10);
    clip.broll = {brollItem("f", 1, 2, BRoll::Mode::fill), brollItem("p", 3, 4, BRoll::Mode::pip),
                  brollItem("s", 5, 6, BRoll::Mode::split)};

    // A fill insert covers the whole frame, checked at both corners and the centre.
    const ComposedFrame filled = render(clip, 1.5, false, &brollFrame);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{54, 96}, std::pair{107, 191}})
        EXPECT_TRUE(near(rgbAt(filled, x, y), blue, 6)) << x << "," << y;
    // Without a B-roll frame the insert can't show: the plain frame.
    EXPECT_TRUE(near(rgbAt(render(clip, 1.5, false, nullptr), 54, 96), red, 6));

    // The box: 49.68 wide, right edge at 102.6, top at 53.76, 27.9 high, on a white frame 4 px wider.
    const ComposedFrame pip = render(clip, 3.5, false, &brollFrame);
    // Probes lie inside the box, on its left and top borders, right of it, and well below it.
    EXPECT_TRUE(near(rgbAt(pip, 78, 68), blue, 6)) << rgbAt(pip, 78, 68);
    EXPECT_TRUE(near(rgbAt(pip, 50, 68), white, 6)) << rgbAt(pip, 50, 68);
    EXPECT_TRUE(near(rgbAt(pip, 78, 51), white, 6)) << rgbAt(pip, 78, 51);
    EXPECT_TRUE(near(rgbAt(pip, 107, 68), red, 6)) << rgbAt(pip, 107, 68);
    EXPECT_TRUE(near(rgbAt(pip, 20, 120), red, 6)) << rgbAt(pip, 20, 120);

    // Split: B-roll above, the speaker's upper three quarters below (green strip on top).
    const ComposedFrame split = render(clip, 5.5, false, &brollFrame);
    EXPECT_TRUE(near(rgbAt(split, 54, 40), blue, 6)) << rgbAt(split, 54, 40);
    // Row 100 lies just below the halfway line (96), inside the source's green strip scaled up;
    // row 170 is the red body further down.
    EXPECT_TRUE(near(rgbAt(split, 54, 100), green, 8)) << rgbAt(split, 54, 100);
    EXPECT_TRUE(near(rgbAt(split, 54, 170), red, 6)) << rgbAt(split, 54, 170);
}

} // namespace
