// The whole time line laid out from one snapshot of the editing state.
#include "Timeline/TimelineLayout.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Builds a page holding one word that spans it exactly, so the page and its word share start and
// end.
CaptionPage page(double start, double end, std::string word) {
    CaptionPage p;
    CaptionWord spoken;
    spoken.text = std::move(word);
    spoken.start = start;
    spoken.end = end;
    p.words = {spoken};
    p.start = start;
    p.end = end;
    return p;
}

// A 4 s clip from 10 s with a hook, one overlay, one B-roll item, two layout
// pieces and two caption pages, laid out 100 points per second.
struct Scene {
    Clip clip;
    CutList cuts;
    // The pages sit at output seconds 0–1 and 1–2, which, with the single kept stretch from 10 s,
    // match source 10–12.
    std::vector<CaptionPage> pages{page(0, 1, "Hello"), page(1, 2, "there")};
    std::vector<LayoutPiece> pieces;
    TimelineSnapshot in;

    // One kept stretch covers the whole clip, so output time t is source time 10 + t. The overlay
    // at 11–12 therefore lands at output 1–2, and the B-roll item at output 2–3.
    Scene() {
        clip.start = 10;
        clip.end = 14;
        clip.hook = "Wait for <b>it</b>";
        TextOverlay text;
        text.id = "t1";
        text.text = "Look";
        text.start = 11;
        text.end = 12;
        clip.texts = {text};
        BRoll item;
        item.id = "b1";
        item.start = 12;
        item.end = 13;
        clip.broll = {item};
        cuts.kept = {{10, 14}};
        LayoutSegment fill;
        fill.layout = LayoutMode::fill;
        fill.speaker = "S1";
        LayoutSegment split;
        split.layout = LayoutMode::split;
        pieces = {{{10, 12}, fill}, {{12, 14}, split}};
        in.clip = &clip;
        in.cuts = &cuts;
        in.pages = &pages;
        // A 3 s hook on the 4 s clip keeps its full length, giving a hook block of 300 − 2 = 298
        // points.
        in.style.hook.duration = 3;
        in.sourceLength = 100;
        in.layoutPieces = &pieces;
        in.speakerNames = {{"S1", "Ada"}};
        // 400 points of clip between two 64-point zones.
        in.width = 400 + 128 + 88;
    }
    // Each call lays out afresh from the current snapshot, so tests may change `in` or `clip`
    // between calls.
    TimelineLayout layOut() const { return layOutTimeline(in); }
};

// The expected pps of 100 comes from 400 clip points spread over the 4 s output.
TEST(TimelineLayout, EveryRowHasItsBlocks) {
    const Scene s;
    const TimelineLayout out = s.layOut();
    EXPECT_NEAR(out.geometry.pps, 100, 1e-9);
    EXPECT_DOUBLE_EQ(out.outputDuration, 4);
    // The clip has no splits, so it lays out as one outlined part.
    EXPECT_EQ(out.outlines.size(), 1u);
    EXPECT_EQ(out.broll.size(), 1u);
    // The item has no file and keeps its mode as constructed, which the test expects to read Full.
    EXPECT_EQ(out.broll[0].text, "Finding footage · Full");
    ASSERT_EQ(out.layout.size(), 2u);
    EXPECT_EQ(out.layout[0].text, "Fill · Ada");
    EXPECT_EQ(out.layout[1].text, "Split");
    EXPECT_EQ(out.captions.size(), 2u);
    ASSERT_EQ(out.texts.size(), 1u);
    // The overlay starts at output 1 s, so its x is 1 × 100 + 1 = 101, the same one-point inset
    // that blockFrame gives text blocks.
    EXPECT_NEAR(out.texts[0].x, 101, 1e-9);
    ASSERT_TRUE(out.hook);
    EXPECT_NEAR(out.hook->width, 298, 1e-9);
    EXPECT_EQ(out.hook->help, "Wait for <b>it</b>") << "the hook text, verbatim";
    // No stills drawn yet: as many empty cells as the clip's stills will be, at output times.
    ASSERT_EQ(out.filmstrip.size(), 6u);
    // Six cells cover the 4 s output. The first cell's value is the middle of the first sixth: 4 /
    // 6 / 2 ≈ 0.333 s.
    EXPECT_NEAR(out.filmstrip.front().value, 4.0 / 6 / 2, 1e-9);
    EXPECT_TRUE(out.filmstrip.front().image.isNull());
}

// Seven stills give seven cells whose right edges fall at (i + 1)/7 of the clip width, so the
// cells tile the width evenly with no gap.
TEST(TimelineLayout, TheFilmstripHasOneCellPerDrawnStill) {
    Scene s;
    std::vector<QImage> stills;
    for (int i = 0; i < 7; ++i) {
        stills.emplace_back(9, 16, QImage::Format_ARGB32);
        stills.back().fill(QColor::fromHsv(i * 40, 255, 255));
    }
    // The snapshot holds only a pointer, so `stills` must outlive the call to layOut.
    s.in.stills = &stills;
    const TimelineLayout out = s.layOut();
    ASSERT_EQ(out.filmstrip.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(out.filmstrip[i].image, stills[i]);
        EXPECT_NEAR(out.filmstrip[i].x + out.filmstrip[i].width, out.geometry.clipWidth * double(i + 1) / 7, 1e-9);
    }
}

// Pages are marked only under the captions kind. A page counts as selected while the time is at or
// past its start and before its end, in output seconds. A hook selection marks no page.
TEST(TimelineLayout, ACaptionPageIsSelectedOnlyWhileThePlayheadIsInIt) {
    Scene s;
    struct Case {
        EditorSelection::Kind kind;
        double time;
        bool first, second;
    };
    const Case cases[] = {
        {EditorSelection::Kind::captions, 0.5, true, false},
        {EditorSelection::Kind::captions, 1.0, false, true}, // a page's end is not in it
        {EditorSelection::Kind::captions, 2.0, false, false},
        {EditorSelection::Kind::hook, 0.5, false, false},
    };
    for (const Case& c : cases) {
        // The same Scene is reused, so each case overwrites both the selection and the time before
        // laying out.
        s.in.selection = EditorSelection{c.kind};
        s.in.time = c.time;
        const TimelineLayout out = s.layOut();
        EXPECT_EQ(out.captions[0].selected, c.first) << c.time;
        EXPECT_EQ(out.captions[1].selected, c.second) << c.time;
    }
}

TEST(TimelineLayout, OnlyTheLayoutToolHighlightsThePieceAtThePlayhead) {
    Scene s;
    // Puts the second piece, output 2–4, under the playhead.
    s.in.pieceAtPlayhead = s.pieces[1];
    s.in.tool = EditorTool::captions;
    // With the captions tool, no layout block is highlighted even though a piece is at the
    // playhead.
    for (const TimelineBlock& block : s.layOut().layout) EXPECT_FALSE(block.selected);
    s.in.tool = EditorTool::layout;
    const TimelineLayout out = s.layOut();
    EXPECT_FALSE(out.layout[0].selected);
    EXPECT_TRUE(out.layout[1].selected);
}

TEST(TimelineLayout, CaptionsOffAndHooklessClipsShowNoBlocks) {
    Scene s;
    // Turning captions off sets captionsOff and drops every caption block.
    s.in.style.captions.enabled = false;
    EXPECT_TRUE(s.layOut().captionsOff);
    EXPECT_TRUE(s.layOut().captions.empty());
    // The hook block needs both the hook style enabled and non-empty hook text on the clip.
    s.in.style.hook.enabled = false;
    EXPECT_FALSE(s.layOut().hook);
    s.in.style.hook.enabled = true;
    s.clip.hook.clear();
    EXPECT_FALSE(s.layOut().hook);
}

// With cuts and pages null, as before any build, the rows that need mapping are empty and
// captionsOff stays false. The hook and both handles are still laid out.
TEST(TimelineLayout, BeforeTheFirstBuildOnlyTheHookAndTheHandlesShow) {
    Scene s;
    s.in.cuts = nullptr;
    s.in.pages = nullptr;
    const TimelineLayout out = s.layOut();
    EXPECT_DOUBLE_EQ(out.outputDuration, 4) << "the clip's own length stands in";
    EXPECT_TRUE(out.filmstrip.empty());
    EXPECT_TRUE(out.outlines.empty());
    EXPECT_TRUE(out.broll.empty());
    EXPECT_TRUE(out.layout.empty());
    EXPECT_TRUE(out.captions.empty());
    EXPECT_TRUE(out.texts.empty());
    EXPECT_FALSE(out.captionsOff);
    EXPECT_TRUE(out.hook);
    // The end handle sits 8 points inside the clip's right end: 400 − 8 = 392.
    EXPECT_NEAR(out.endHandleX, 392, 1e-9);
}

// A −0.5 s start trim previews −0.5 × 100 = −50 points, from x −50 and 50 wide, and moves the
// start handle from −2 to −52, while the end handle stays at 392. The 30-point text move shifts
// only the overlay: 101 + 30 = 131.
TEST(TimelineLayout, DragsMoveOnlyTheirOwnMarks) {
    Scene s;
    s.in.trim = TrimDelta{TimelineEdge::start, -0.5};
    s.in.moving = TextMove{"t1", 30, TextDragMode::move};
    const TimelineLayout out = s.layOut();
    ASSERT_TRUE(out.trimPreview);
    EXPECT_EQ(*out.trimPreview, (TrimPreview{-50, 50, true}));
    EXPECT_NEAR(out.startHandleX, -52, 1e-9);
    EXPECT_NEAR(out.endHandleX, 392, 1e-9);
    EXPECT_NEAR(out.texts[0].x, 131, 1e-9);
}

} // namespace
} // namespace vantrel
