// Block frames with their least widths, what a click on each block does, and
// what a text overlay drag commits.
#include "Timeline/TrackBlocks.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// At 100 points per second, part, B-roll, layout and text frames start one point in from start ×
// pps and are two points narrower than the span, so 0.5–1.5 gives x 51 and width 98. Caption
// frames have no x inset, so they start at x 50. Short spans fall back to a least width for each
// kind: part 4, B-roll 6, layout 2, caption 2, text 8. The reversed span 2 to 1 also gets the
// part's least width, 4.
TEST(TrackBlocks, FramesFollowTheOutputSpanWithLeastWidths) {
    struct Case {
        TrackItem item;
        TimeSpan span;
        BlockFrame frame;
    };
    const double pps = 100;
    const Case cases[] = {
        {TrackItem::part, {0.5, 1.5}, {51, 98}},     {TrackItem::part, {1, 1.01}, {101, 4}},
        {TrackItem::part, {2, 1}, {201, 4}},         {TrackItem::broll, {0.5, 1.5}, {51, 98}},
        {TrackItem::broll, {1, 1.02}, {101, 6}},     {TrackItem::layout, {0.5, 1.5}, {51, 98}},
        {TrackItem::layout, {1, 1.01}, {101, 2}},    {TrackItem::caption, {0.5, 1.5}, {50, 98}},
        {TrackItem::caption, {1, 1.005}, {100, 2}},  {TrackItem::text, {0.5, 1.5}, {51, 98}},
        {TrackItem::text, {1, 1.05}, {101, 8}},
    };
    for (const Case& c : cases) {
        const BlockFrame frame = blockFrame(c.item, c.span, pps);
        // The item and start are streamed so a failing case can be identified.
        EXPECT_NEAR(frame.x, c.frame.x, 1e-9) << int(c.item) << " " << c.span.start;
        EXPECT_NEAR(frame.width, c.frame.width, 1e-9) << int(c.item) << " " << c.span.start;
    }
}

// The hook's width is the shorter of the clip length and the hook duration, times pps, less two
// points, with a least width of 4. A 3 s hook on a 10 s clip gives 298. A 0.01 s clip or a
// zero-length hook gives 4.
TEST(TrackBlocks, TheHookBlockNeverRunsPastTheClip) {
    EXPECT_EQ(hookFrame(2, 3, 100), (BlockFrame{0, 198})) << "a 3 s hook on a 2 s clip";
    EXPECT_EQ(hookFrame(10, 3, 100), (BlockFrame{0, 298}));
    EXPECT_EQ(hookFrame(0.01, 3, 100), (BlockFrame{0, 4}));
    EXPECT_EQ(hookFrame(10, 0, 100), (BlockFrame{0, 4}));
}

// Content shows only from a width that depends on the kind: captions between 71 (hidden) and 72
// (shown), and layout between 29.9 and 30. B-roll at 30 and neutral at 31 show, while an 8-point
// text block hides.
TEST(TrackBlocks, NarrowBlocksHideTheirContent) {
    struct Case {
        BlockKind kind;
        double width;
        bool shows;
    };
    const Case cases[] = {{BlockKind::caption, 71, false}, {BlockKind::caption, 72, true},
                          {BlockKind::layout, 30, true},   {BlockKind::layout, 29.9, false},
                          {BlockKind::broll, 30, true},    {BlockKind::text, 8, false},
                          {BlockKind::neutral, 31, true}};
    for (const Case& c : cases) EXPECT_EQ(blockShowsContent(c.kind, c.width), c.shows) << int(c.kind) << c.width;
}

// Every click here is on a span from 2 to 4 s. A part click selects the part by index, seeks and
// pauses without switching tool. A layout click switches tool and pauses but selects nothing.
// B-roll, caption, hook and text clicks select and switch tool without pausing, and only the text
// click leaves the playhead unmoved.
TEST(TrackBlocks, EachBlockHasItsOwnClick) {
    const TimeSpan span{2, 4};
    using Kind = EditorSelection::Kind;
    struct Case {
        TrackItem item;
        BlockClick click;
    };
    // The hook's seek, 0.3, lies outside the span, while the other seeks land inside it, from 2.01
    // to 2.3.
    const Case cases[] = {
        {TrackItem::part, {EditorSelection::partAt(1), std::nullopt, true, 2.3}},
        {TrackItem::broll, {EditorSelection::broll("b1"), EditorTool::broll, false, 2.05}},
        {TrackItem::layout, {std::nullopt, EditorTool::layout, true, 2.01}},
        {TrackItem::caption, {EditorSelection{Kind::captions}, EditorTool::captions, false, 2.01}},
        {TrackItem::hook, {EditorSelection{Kind::hook}, EditorTool::hook, false, 0.3}},
        {TrackItem::text, {EditorSelection::text("b1"), EditorTool::text, false, std::nullopt}},
    };
    for (const Case& c : cases) {
        // The same id "b1" feeds both the B-roll and text selections, and the part click expects
        // partAt(1) from the fifth argument.
        const BlockClick click = blockClick(c.item, span, 30, 100, 1, "b1");
        EXPECT_EQ(click.selection, c.click.selection) << int(c.item);
        EXPECT_EQ(click.tool, c.click.tool) << int(c.item);
        EXPECT_EQ(click.pause, c.click.pause) << int(c.item);
        // Asserting first stops the test before *click.seek is read when only one side has a seek.
        ASSERT_EQ(click.seek.has_value(), c.click.seek.has_value()) << int(c.item);
        if (click.seek) {
            EXPECT_NEAR(*click.seek, *c.click.seek, 1e-9) << int(c.item);
        }
    }
}

// At 10 points per second the 2–4 s span gives a resting frame at x 21, 18 wide. Move shifts x
// only, start shifts x and shrinks the width by the same amount, and end grows the width. A drag
// that would go below 8 points stops at 8, so a start drag of 30 gives x 51 and width 8.
TEST(TrackBlocks, ADraggedTextBlockFollowsThePointer) {
    const TimeSpan span{2, 4};
    struct Case {
        TextDragMode mode;
        double dx;
        BlockFrame frame;
    };
    const Case cases[] = {
        {TextDragMode::move, 5, {26, 18}},  {TextDragMode::start, 5, {26, 13}}, {TextDragMode::end, 5, {21, 23}},
        {TextDragMode::start, 30, {51, 8}}, {TextDragMode::end, -30, {21, 8}},  {TextDragMode::move, 0, {21, 18}},
    };
    for (const Case& c : cases) EXPECT_EQ(draggedTextFrame(span, 10, c.mode, c.dx), c.frame) << int(c.mode) << c.dx;
}

// At 10 points per second, dx 10 is 1 s. A move keeps the 2 s length until an edge of the clip
// clamps one end, so −30 from 12–14 gives 10–11 rather than 10–12. An edge drag that crosses the
// other end leaves a 0.3 s overlay: 13.7–14 or 12–12.3. The id, text and x carry over unchanged.
TEST(TrackBlocks, TextDragsCommitWithinTheClipAndKeepALeastLength) {
    // One kept stretch: output t is source 10 + t, the clip is 10 s long.
    CutList cuts;
    cuts.kept = {{10, 20}};
    TextOverlay overlay;
    overlay.id = "t1";
    overlay.text = "Look here";
    overlay.start = 12;
    overlay.end = 14;
    overlay.x = 0.3;
    struct Case {
        const char* what;
        TextDragMode mode;
        double dx; // points at 10 per second
        double start, end;
    };
    const Case cases[] = {
        {"moved later", TextDragMode::move, 10, 13, 15},
        {"moved earlier", TextDragMode::move, -15, 10.5, 12.5},
        {"start past the end", TextDragMode::start, 30, 13.7, 14},
        {"end before the start", TextDragMode::end, -30, 12, 12.3},
        {"start before the clip", TextDragMode::start, -50, 10, 14},
        {"end past the clip", TextDragMode::end, 100, 12, 20},
        {"moved past the clip's start", TextDragMode::move, -30, 10, 11},
        {"moved past the clip's end", TextDragMode::move, 70, 19, 20},
        // Wholly out of the clip: kept as a short overlay at that end rather than none.
        {"moved wholly before the clip", TextDragMode::move, -50, 10, 10.3},
        {"moved wholly past the clip", TextDragMode::move, 100, 19.7, 20},
    };
    for (const Case& c : cases) {
        // The final argument matches the output length, both here and in the next test (10 and 4).
        const auto moved = draggedText(overlay, c.mode, c.dx, 10, &cuts, 10);
        ASSERT_TRUE(moved) << c.what;
        EXPECT_NEAR(moved->start, c.start, 1e-9) << c.what;
        EXPECT_NEAR(moved->end, c.end, 1e-9) << c.what;
        EXPECT_EQ(moved->id, "t1");
        EXPECT_EQ(moved->text, "Look here");
        EXPECT_DOUBLE_EQ(moved->x, 0.3);
    }
}

// The overlay at 10.5–11.5 sits at output 0.5–1.5, and a 1 s move takes it to output 1.5–2.5. The
// first stretch fills output 0–2, so the end maps into the second stretch: 14 + 0.5 = 14.5.
TEST(TrackBlocks, TextDragsMapAcrossCutsAndNeedAnOutputSpan) {
    CutList cuts;
    cuts.kept = {{10, 12}, {14, 16}}; // 12–14 is cut out
    TextOverlay overlay;
    overlay.id = "t1";
    overlay.start = 10.5;
    overlay.end = 11.5;
    const auto moved = draggedText(overlay, TextDragMode::move, 10, 10, &cuts, 4);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->start, 11.5, 1e-9);
    EXPECT_NEAR(moved->end, 14.5, 1e-9) << "the end lands past the cut";

    // Without a cut list there is nothing to map through, so the drag gives no result.
    EXPECT_FALSE(draggedText(overlay, TextDragMode::move, 10, 10, nullptr, 4)) << "no preview built";
    overlay.start = 12.2;
    overlay.end = 13.8;
    // Source 12.2–13.8 has no output span at all, so the drag gives nothing rather than a clamped
    // overlay.
    EXPECT_FALSE(draggedText(overlay, TextDragMode::move, 10, 10, &cuts, 4)) << "wholly inside the cut";
}

} // namespace
} // namespace vantrel
