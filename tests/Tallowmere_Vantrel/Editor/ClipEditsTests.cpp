// The content edit rules and the session operations around them.
#include "Editor/ClipEdits.h"
#include "SessionFakes.h"

#include <gtest/gtest.h>

using namespace vantrel;
using test::SessionRig;

namespace {

// A plain clip "c01" covering start to end, built by the rig's helper.
Clip spanClip(double start, double end) { return SessionRig::plainClip("c01", start, end); }

// A transcript of words, each literally "word", spanning the given times; used as snap targets for
// trims.
Transcript wordsAt(std::vector<std::pair<double, double>> spans) {
    Transcript transcript;
    for (auto [start, end] : spans) transcript.words.push_back({"word", start, end});
    return transcript;
}

} // namespace

// A new text or b-roll item runs 3 s from the playhead, cut off at the clip's end. At 12 it spans
// 12…15; at 19 it spans 19…20.
TEST(ClipEdits, NewItemsStartAtThePlayheadAndEndAtTheClipsEndAtLatest) {
    const Clip clip = spanClip(10, 20);
    for (double at : {12.0, 19.0}) {
        const Clip withText = ClipEdits::addingText(clip, at);
        const Clip withBRoll = ClipEdits::addingBRoll(clip, at, "a.mp4", BRoll::Mode::pip);
        const double end = std::min(at + 3, 20.0);
        EXPECT_EQ(withText.texts.back().span(), (TimeSpan{at, end}));
        EXPECT_EQ(withBRoll.broll.back().span(), (TimeSpan{at, end}));
    }
    // The first items added get ids t1 and b1, with the default position, size, colours and a zero
    // offset.
    const TextOverlay text = ClipEdits::addingText(clip, 12).texts.back();
    EXPECT_EQ(text.id, "t1");
    EXPECT_EQ(text.text, "Your text");
    EXPECT_EQ((std::tuple{text.x, text.y, text.size}), (std::tuple{0.5, 0.3, 0.065}));
    EXPECT_EQ(text.textColor, "#FFFFFF");
    EXPECT_EQ(text.accentColor, "#111111");
    const BRoll item = ClipEdits::addingBRoll(clip, 12, "a.mp4", BRoll::Mode::pip).broll.back();
    EXPECT_EQ(item.id, "b1");
    EXPECT_EQ(item.file, "a.mp4");
    EXPECT_EQ(item.offset, 0);
    EXPECT_FALSE(item.query);
}

TEST(ClipEdits, NewItemsNearOrPastTheClipsEndCoverItsLastSeconds) {
    // A clip played to its last frame leaves the playhead at or past the end;
    // an item added there must still have a span inside the clip.
    struct Case { double start, end, at; TimeSpan expected; };
    // Under half a second before the end, or past it, the span slides back to the clip's last 3 s:
    // 19.6 gives 17…20 and 4.94 on a clip ending at 4.78 gives 1.78…4.78. A 1 s clip is covered
    // whole, and a playhead before the start is moved to it (8 gives 10…13).
    const Case cases[] = {
        {10, 20, 19.6, {17, 20}},  // under half a second left
        {10, 20, 20.0, {17, 20}},  // at the end
        {0.3, 4.78, 4.94, {1.78, 4.78}}, // past the end
        {10, 11, 12.0, {10, 11}},  // a clip shorter than a new item
        {10, 20, 8.0, {10, 13}},   // before the start
    };
    for (const Case& c : cases) {
        const Clip clip = spanClip(c.start, c.end);
        const TextOverlay text = ClipEdits::addingText(clip, c.at).texts.back();
        const BRoll item = ClipEdits::addingBRoll(clip, c.at, "a.mp4", BRoll::Mode::pip).broll.back();
        EXPECT_NEAR(text.start, c.expected.start, 1e-9) << c.at;
        EXPECT_NEAR(text.end, c.expected.end, 1e-9) << c.at;
        EXPECT_EQ(item.span(), text.span()) << c.at;
        // Every case must produce a non-empty span.
        EXPECT_LT(text.start, text.end) << c.at;
    }
}

TEST(ClipEdits, UpdatesAndRemovalsMatchByID) {
    // Two nested adds give t1 at 11 and t2 at 12, so index 1 is t2.
    Clip clip = ClipEdits::addingText(ClipEdits::addingText(spanClip(10, 20), 11), 12);
    TextOverlay changed = clip.texts[1];
    changed.text = "New";
    EXPECT_EQ(ClipEdits::updatingText(clip, changed).texts[1].text, "New");
    changed.id = "t9";
    // An id that matches nothing returns a clip equal to the input, for updates and deletes alike.
    EXPECT_EQ(ClipEdits::updatingText(clip, changed), clip);
    EXPECT_EQ(ClipEdits::deletingText(clip, "t1").texts.size(), 1u);
    EXPECT_EQ(ClipEdits::deletingText(clip, "t9"), clip);

    // A b-roll item may be added with no file.
    clip = ClipEdits::addingBRoll(clip, 11, std::nullopt, BRoll::Mode::fill);
    BRoll item = clip.broll[0];
    item.mode = BRoll::Mode::split;
    EXPECT_EQ(ClipEdits::updatingBRoll(clip, item).broll[0].mode, BRoll::Mode::split);
    EXPECT_TRUE(ClipEdits::removingBRoll(clip, "b1").broll.empty());
}

TEST(ClipEdits, PartsAreDeletedWhileTwoStayLiveAndRestoredWithWhatCoversThem) {
    Clip clip = spanClip(10, 20);
    // A split at 15 makes part 0 (10…15) and part 1 (15…20). Deleting part 0 records its span as
    // removed.
    clip.splits = {15};
    const Clip one = ClipEdits::deletingPart(clip, 0);
    EXPECT_EQ(one.removed, (std::vector<TimeSpan>{{10, 15}}));
    // With one live part left, deleting it is refused; indices -1 and 2 are out of range and also
    // return the clip unchanged.
    EXPECT_EQ(ClipEdits::deletingPart(one, 1), one) << "the last live part stays";
    for (int index : {-1, 2}) EXPECT_EQ(ClipEdits::deletingPart(clip, index), clip);

    // Deleting appends unmerged, next to a removed span it touches.
    Clip three = spanClip(10, 20);
    three.splits = {13, 16};
    three.removed = {{16, 17}};
    // Parts are 10…13, 13…16 and 16…20. Deleting part 1 appends 13…16 after the existing 16…17,
    // neither sorted nor joined.
    EXPECT_EQ(ClipEdits::deletingPart(three, 1).removed, (std::vector<TimeSpan>{{16, 17}, {13, 16}}));

    // A larger skipped stretch covering the part goes as a whole; others stay.
    Clip skipped = spanClip(10, 20);
    skipped.splits = {15};
    // The 9.995…15.005 removal is slightly wider than part 0 yet still counts as covering it, so
    // restoring part 0 drops it entirely while 17…18 is untouched. Index 5 is out of range.
    skipped.removed = {{9.995, 15.005}, {17, 18}};
    EXPECT_EQ(ClipEdits::restoringPart(skipped, 0).removed, (std::vector<TimeSpan>{{17, 18}}));
    EXPECT_EQ(ClipEdits::restoringPart(skipped, 5), skipped);
}

TEST(ClipEdits, SkippingMergesAndBringingBackSplitsRemovedSpans) {
    struct Case {
        const char* name;
        std::vector<TimeSpan> removed;
        bool skip;
        TimeSpan span;
        std::vector<TimeSpan> expected;
    };
    // Skipping joins a span to a removal 0.04 s away but not one 0.06 s away, and keeps removals
    // sorted. Bringing back cuts a hole in a removal. Leftover removals as short as 0.03 or 0.04 s
    // are discarded, including ones away from the edited span.
    const Case cases[] = {
        {"skip 0.04 s after a removal joins it", {{11, 12}}, true, {12.04, 13}, {{11, 13}}},
        {"skip 0.06 s after stays apart", {{11, 12}}, true, {12.06, 13}, {{11, 12}, {12.06, 13}}},
        {"skip sorts", {{15, 16}}, true, {11, 12}, {{11, 12}, {15, 16}}},
        {"bring back the middle", {{11, 15}}, false, {12, 13}, {{11, 12}, {13, 15}}},
        {"a short leftover goes", {{11, 15}}, false, {11.03, 15}, {}},
        {"short removals elsewhere go too", {{11, 11.04}, {14, 15}}, false, {14, 14.5}, {{14.5, 15}}},
        {"bring back all of it", {{11, 12}}, false, {10, 13}, {}},
    };
    for (const Case& c : cases) {
        Clip clip = spanClip(10, 20);
        clip.removed = c.removed;
        // The empty third argument to bringingBack adds no kept words.
        const Clip edited = c.skip ? ClipEdits::skipping(clip, c.span) : ClipEdits::bringingBack(clip, c.span, {});
        ASSERT_EQ(edited.removed.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(edited.removed[i].start, c.expected[i].start, 1e-9) << c.name;
            EXPECT_NEAR(edited.removed[i].end, c.expected[i].end, 1e-9) << c.name;
        }
    }
}

TEST(ClipEdits, BroughtBackWordsAreKeptOnce) {
    Clip clip = spanClip(10, 20);
    clip.keep = {12.0};
    // The new keeps 12.5 and 13.0 are added in sorted order. 12.005 and 12.509, each just beside a
    // value already kept, are not added.
    const Clip edited = ClipEdits::bringingBack(clip, {11, 14}, {12.005, 12.5, 13.0, 12.509});
    EXPECT_EQ(edited.keep, (std::vector<double>{12.0, 12.5, 13.0}));
    // keepingCut adds nothing for an exact repeat of 13.0 but does add 13.001.
    EXPECT_EQ(ClipEdits::keepingCut(edited, 13.0), edited);
    EXPECT_EQ(ClipEdits::keepingCut(edited, 13.001).keep.back(), 13.001);
}

TEST(ClipEdits, SplitPointsKeepClearOfEdgesAndOtherSplits) {
    Clip clip = spanClip(10, 20);
    clip.splits = {15};
    // The playhead is rounded to hundredths. The point must be more than 0.2 s from either clip
    // edge (10.2 and 19.85 are refused, 10.21 is allowed) and more than 0.1 s from an existing
    // split (15.05 is refused, 15.11 is allowed).
    const std::pair<double, std::optional<double>> cases[] = {
        {12.004, 12.0},       // hundredths, halves away from zero
        {10.15, std::nullopt}, // too near the start
        {10.2, std::nullopt},  // strictly more than 0.2 s in
        {10.21, 10.21},
        {19.85, std::nullopt},
        {15.05, std::nullopt}, // within 0.1 s of a split
        {15.11, 15.11},
        {25, std::nullopt},    // outside the clip
    };
    for (auto [playhead, expected] : cases) {
        const auto point = ClipEdits::splitPoint(clip, playhead);
        ASSERT_EQ(point.has_value(), expected.has_value()) << playhead;
        if (point) {
            EXPECT_NEAR(*point, *expected, 1e-9) << playhead;
        }
    }
    // With story parts, only times inside a part can be split; 30 lies in the gap between 10…20
    // and 50…60.
    Clip story = spanClip(10, 60);
    story.story = {{10, 20, {}}, {50, 60, {}}};
    EXPECT_FALSE(ClipEdits::splitPoint(story, 30)) << "between story parts";
    EXPECT_EQ(ClipEdits::splitPoint(story, 55), 55.0);
    // A new split is inserted in order. A time on a split belongs to the later part, so 12 is in
    // part 1.
    EXPECT_EQ(ClipEdits::splitting(clip, 12).splits, (std::vector<double>{12, 15}));
    EXPECT_EQ(ClipEdits::partHolding(ClipEdits::splitting(clip, 12), 12), 1);
}

TEST(ClipEdits, TrimsKeepOneSecondStayInTheSourceAndSnapToWords) {
    struct Case {
        const char* name;
        std::optional<double> start, end;
        bool snap;
        TimeSpan expected;
    };
    // Each trim keeps at least one second: a start of 19.5 gives 19…20 and an end of 5 gives
    // 10…11. The end is clamped to the source length passed last (600) and the start to 0.
    // Snapping moves the start to the nearest word start (11.4 goes to 11.5, not 9.0) and the end
    // to the nearest word end (18.1 goes to 18.0, not 19.4).
    const Case cases[] = {
        {"start past the end", 19.5, {}, false, {19, 20}},
        {"end before the start", {}, 5, false, {10, 11}},
        {"end past the source", {}, 700, false, {10, 600}},
        {"start before 0", -3, {}, false, {0, 20}},
        {"start snapped to the nearest word start", 11.4, {}, true, {11.5, 20}},
        {"end snapped to the nearest word end", {}, 18.1, true, {10, 18.0}},
        {"both", 11.4, 18.1, true, {11.5, 18.0}},
    };
    const Transcript words = wordsAt({{9.0, 9.8}, {11.5, 12.0}, {17.2, 18.0}, {18.6, 19.4}});
    for (const Case& c : cases) {
        // A null transcript turns snapping off.
        const Clip trimmed = ClipEdits::trimmed(spanClip(10, 20), c.start, c.end, c.snap ? &words : nullptr, 600);
        EXPECT_EQ(trimmed.span(), c.expected) << c.name;
    }
    // A start trim to −3 on a clip from 0.
    EXPECT_EQ(ClipEdits::trimmed(spanClip(0, 10), -3.0, {}, nullptr, 600).span(), (TimeSpan{0, 10}));
}

TEST(ClipEdits, StoryTrimsStopAtNeighbouringPartsAndDropSplitsOutside) {
    Clip story = spanClip(10, 80);
    // Parts are deliberately out of time order. The start trim acts on the first part in the
    // vector, the end trim on the last, and each stops at the edge of another part.
    story.story = {{30, 40, {}}, {10, 20, {}}, {70, 80, {}}, {50, 60, {}}};
    // The first part (30…40) can't reach back over 10…20; the last (50…60) can't pass 70…80.
    Clip trimmed = ClipEdits::trimmed(story, 5.0, 75.0, nullptr, 600);
    EXPECT_EQ(trimmed.story.front().span(), (TimeSpan{20, 40}));
    EXPECT_EQ(trimmed.story.back().span(), (TimeSpan{50, 70}));
    // The clip's overall span still covers every part, 10…80.
    EXPECT_EQ(trimmed.span(), (TimeSpan{10, 80}));

    Clip one = spanClip(10, 20);
    one.story = {{10, 20, {}}};
    one.splits = {11, 15, 19};
    // A one-part story trims the part and the clip together. Splits at 11 and 19 fall outside
    // 12…18 and are dropped; 15 stays.
    trimmed = ClipEdits::trimmed(one, 12.0, 18.0, nullptr, 600);
    EXPECT_EQ(trimmed.span(), (TimeSpan{12, 18}));
    EXPECT_EQ(trimmed.splits, (std::vector<double>{15}));
    // A one-part story keeps a second, at most to the source's end.
    EXPECT_EQ(ClipEdits::trimmed(one, 25.0, {}, nullptr, 600).story.front().span(), (TimeSpan{19, 20}));
    // An end of 900 is clamped to the 600 s source.
    EXPECT_EQ(ClipEdits::trimmed(one, {}, 900.0, nullptr, 600).story.front().span(), (TimeSpan{10, 600}));
}

// Each add saves the item at the playhead, selects it and switches to that item's tool. Removing
// or deleting the selected item clears the selection. Four saved changes give four edits.
TEST(ClipSessionEdits, AddsSelectTheNewItemAndPickTheirTool) {
    SessionRig rig;
    ClipSession& session = rig.open();
    rig.playheadAt(19);
    session.addText();
    EXPECT_EQ(rig.stored().texts.back().span(), (TimeSpan{19, 20}));
    EXPECT_EQ(session.selection(), EditorSelection::text("t1"));
    EXPECT_EQ(session.tool(), EditorTool::text);
    session.addBRoll("clip.mp4", BRoll::Mode::fill);
    EXPECT_EQ(session.selection(), EditorSelection::broll("b1"));
    EXPECT_EQ(session.tool(), EditorTool::broll);

    session.removeBRoll("b1");
    EXPECT_EQ(session.selection(), EditorSelection::none());
    session.setSelection(EditorSelection::text("t1"));
    session.deleteText("t1");
    EXPECT_EQ(session.selection(), EditorSelection::none());
    EXPECT_EQ(session.edits(), 4);
}

TEST(ClipSessionEdits, PartAndSplitOperationsMoveTheSelection) {
    SessionRig rig;
    ClipSession& session = rig.open();
    rig.playheadAt(14.996);
    // 14.996 rounds to a split at 15, and the selection moves to part 1, the part that starts
    // there.
    session.splitAtPlayhead();
    EXPECT_EQ(rig.stored().splits, (std::vector<double>{15}));
    EXPECT_EQ(session.selection(), EditorSelection::partAt(1));
    rig.playheadAt(15.05);
    // The second split is refused, so the edit count stays at one.
    session.splitAtPlayhead();
    EXPECT_EQ(session.edits(), 1) << "refused within 0.1 s of a split";

    session.setSelection(EditorSelection::text("t1"));
    // Deleting a part clears a text selection. The later refused delete of the last live part
    // keeps the part selection, and restoring part 0 empties the removed list.
    session.deletePart(0);
    EXPECT_EQ(session.selection(), EditorSelection::none());
    session.setSelection(EditorSelection::partAt(1));
    session.deletePart(1);
    EXPECT_EQ(session.selection(), EditorSelection::partAt(1)) << "a refused delete leaves the selection";
    session.restorePart(0);
    EXPECT_TRUE(rig.stored().removed.empty());
}

TEST(ClipSessionEdits, KeepingACutTwiceIsOneStepAndTrimWaitsForItsDocuments) {
    SessionRig rig;
    ClipSession& session = rig.open();
    // The repeated keep changes nothing, so it is neither saved nor counted.
    session.keepCut(12.5);
    session.keepCut(12.5);
    EXPECT_EQ(session.edits(), 1);
    EXPECT_EQ(rig.documents.clipSaves, 1);

    // Without a transcript document the trim does nothing, even with snapping off. Once a
    // transcript is present, a snapped start of 12.0 lands on the word at 12.2, and an end of 900
    // is clamped to 600.
    rig.documents.transcriptValue.reset();
    session.trim(12.0, {}, false);
    EXPECT_EQ(rig.stored().start, 10);
    rig.documents.transcriptValue = wordsAt({{12.2, 12.6}});
    session.trim(12.0, {}, true);
    EXPECT_EQ(rig.stored().start, 12.2);
    session.trim({}, 900.0, false);
    EXPECT_EQ(rig.stored().end, 600);
}

TEST(ClipSessionEdits, APreviewedTextIsShownButNotSaved) {
    SessionRig rig;
    ClipSession& session = rig.open();
    session.addText();
    const size_t shows = rig.player.shown.size();
    TextOverlay moved = rig.stored().texts[0];
    moved.x = 0.8;
    // The preview sends a changed clip to the player only. The stored clip, the edit count and the
    // undo stack, which holds only the add, stay as they were.
    session.previewText(moved);
    EXPECT_EQ(rig.player.shown.size(), shows + 1);
    EXPECT_EQ(rig.player.shown.back().first.texts[0].x, 0.8);
    EXPECT_EQ(rig.stored().texts[0].x, 0.5);
    EXPECT_EQ(session.edits(), 1);
    EXPECT_EQ(session.history().undoStack().size(), 1u);
    // The next rebuild shows the stored clip again in place of the previewed one.
    session.rebuildIfChanged();
    EXPECT_EQ(rig.player.shown.back().first, rig.stored()) << "back to the stored clip";
}
