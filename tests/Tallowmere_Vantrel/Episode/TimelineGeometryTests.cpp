// The episode timeline's arithmetic: positions, zoom, ticks, blocks, lanes,
// dragging and the selection's summary.

#include "Episode/TimelineGeometry.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::Timeline;

namespace {

Transcript::Word timelineWord(const std::string& text, double start, double end, const std::string& speaker = "S1") {
    Transcript::Word w;
    w.text = text;
    w.start = start;
    w.end = end;
    if (!speaker.empty()) w.speaker = speaker;
    return w;
}

Transcript twoSpeakers() {
    Transcript transcript;
    transcript.speakers = {{"S1", "Ana", 0}, {"S2", "Ben", 0}, {"S3", "Cy", 0}};
    transcript.words = {timelineWord("a", 0, 1), timelineWord("b", 2.49, 3), timelineWord("c", 4.5, 5), timelineWord("d", 5, 6, "S2"),
                        timelineWord("e", 6, 6.2, "")};
    return transcript;
}

} // namespace

TEST(TimelineGeometry, PositionsZoomAndTicks) {
    EXPECT_DOUBLE_EQ(x(30, 600, 60), 300);
    EXPECT_DOUBLE_EQ(x(0.5, 100, 0), 50); // a zero duration counts as one second

    EXPECT_FALSE(offersZoom(1200));
    EXPECT_TRUE(offersZoom(1201));
    EXPECT_DOUBLE_EQ(contentWidth(800, false, 3600), 800);
    EXPECT_DOUBLE_EQ(contentWidth(800, true, 3600), 4800); // six visible widths
    EXPECT_DOUBLE_EQ(contentWidth(800, true, 300), 800);   // never narrower than the strip

    struct Case {
        double width, duration;
        std::vector<double> ticks;
    } cases[] = {
        {300, 60, {0, 30, 60}},
        {700, 60, {0, 12, 24, 36, 48, 60}},
        {100, 60, {0, 30, 60}},
        {300, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(tickTimes(c.width, c.duration), c.ticks) << c.width;
    EXPECT_DOUBLE_EQ(tickLabelX(0, 700, 60), 0);
    EXPECT_DOUBLE_EQ(tickLabelX(60, 700, 60), 660); // the last label stays inside
    EXPECT_DOUBLE_EQ(tickLabelX(30, 700, 60), 336);
}

TEST(TimelineGeometry, TinyThingsKeepAVisibleSize) {
    EXPECT_DOUBLE_EQ(blockWidth({10, 10.1}, 1000, 3600), 18);
    EXPECT_DOUBLE_EQ(barWidth({10, 10.1}, 1000, 3600), 2);
    EXPECT_DOUBLE_EQ(highlightWidth({10, 10.1}, 1000, 3600), 6);
    EXPECT_DOUBLE_EQ(blockWidth({0, 30}, 600, 60), 300);
    EXPECT_DOUBLE_EQ(stripHeight(2), 92);
    EXPECT_DOUBLE_EQ(highlightHeight(2), 78);
}

TEST(TimelineGeometry, BlocksPerSpanShareTheirClipsNumber) {
    Clip plain;
    plain.id = "c01";
    plain.start = 5;
    plain.end = 20;
    plain.hook = "A hook";
    Clip story;
    story.id = "c02";
    story.title = "The story";
    for (double start : {30.0, 50.0, 70.0}) {
        StoryPart part;
        part.start = start;
        part.end = start + 5;
        story.story.push_back(part);
    }
    const auto made = blocks({story, plain}, [](const std::string& id) { return id == "c02" ? 1 : 2; });
    ASSERT_EQ(made.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i].number, 1);
        EXPECT_TRUE(made[i].story);
        EXPECT_EQ(made[i].id(), QStringLiteral("c02-%1").arg(i));
        EXPECT_EQ(made[i].tooltip, QStringLiteral("The story · part %1 of 3").arg(i + 1));
        EXPECT_EQ(made[i].accessibleName, QStringLiteral("Open story clip 1, part %1, The story").arg(i + 1));
    }
    EXPECT_EQ(made[1].span, (TimeSpan{50, 55}));
    EXPECT_EQ(made[3].tooltip, "A hook"); // no title: the hook
    EXPECT_EQ(made[3].accessibleName, "Open clip 2, A hook");
    EXPECT_FALSE(made[3].story);
    EXPECT_EQ(made[3].span, (TimeSpan{5, 20}));
}

TEST(TimelineGeometry, LanesJoinWordsUnderOneAndAHalfSecondsApart) {
    const auto made = lanes(twoSpeakers());
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].name, "Ana");
    // 1.49 s after the bar's end extends it; exactly 1.5 s starts a new one.
    EXPECT_EQ(made[0].spans, (std::vector<TimeSpan>{{0, 3}, {4.5, 5}}));
    EXPECT_EQ(made[1].spans, (std::vector<TimeSpan>{{5, 6}}));
    EXPECT_TRUE(made[2].spans.empty()); // a speaker without words; words of no one in no lane
}

TEST(TimelineGeometry, DraggingEitherWayClampsAndSnaps) {
    EXPECT_EQ(dragSelection(100, 300, 600, 60), (TimeSpan{10, 30}));
    EXPECT_EQ(dragSelection(300, 100, 600, 60), (TimeSpan{10, 30}));
    EXPECT_EQ(dragSelection(-50, 900, 600, 60), (TimeSpan{0, 60}));

    const Transcript transcript = twoSpeakers();
    EXPECT_EQ(snapped({0.3, 2.8}, transcript), (TimeSpan{0, 3}));
}

TEST(TimelineGeometry, TheSummaryQuotesTheFirstFourteenWords) {
    Transcript transcript;
    transcript.speakers = {{"S1", "Ana", 0}};
    for (int i = 0; i < 20; ++i) transcript.words.push_back(timelineWord("w" + std::to_string(i), i, i + 0.5));
    EXPECT_EQ(selectionTimes({12.4, 40.6}), "0:12 to 0:41 · 28 s");
    EXPECT_EQ(selectionTimes({3, 3.4}), "0:03 to 0:03 · 0 s");
    EXPECT_EQ(selectionQuote({0, 20}, transcript),
              "Ana: “w0 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13…”");
    EXPECT_EQ(selectionQuote({2, 4}, transcript), "Ana: “w2 w3…”");
    EXPECT_EQ(selectionQuote({30, 40}, transcript), "“…”"); // silence: no speaker

    transcript.words[5].speaker.reset();
    EXPECT_EQ(selectionQuote({5, 6}, transcript), "“w5…”");
}

TEST(TimelineGeometry, AWheelOrTrackpadTurnScrollsWithinTheStrip) {
    struct Case {
        double from, pixelDx, pixelDy, angleDx, angleDy, expected;
    };
    // Content 3000 wide in a 1000-wide view: the left edge stays within 0 to 2000.
    const Case cases[] = {
        {0, 0, 0, 0, -120, 60},    // one wheel notch down: later
        {500, 0, 0, 0, 240, 380},  // two notches up: earlier
        {500, 0, 0, -120, 0, 560}, // a sideways wheel
        {500, -30, -99, 0, -120, 530}, // a trackpad: its sideways points win
        {500, 0, -40, 0, -120, 540},   // an upright trackpad move in points
        {10, 0, 0, 0, 1200, 0},        // not before the start
        {1990, -100, 0, 0, 0, 2000},   // nor past the end
        {700, 0, 0, 0, 0, 700},        // no move
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(wheelScrolled(c.from, 3000, 1000, c.pixelDx, c.pixelDy, c.angleDx, c.angleDy), c.expected)
            << c.from << " " << c.pixelDx << " " << c.pixelDy << " " << c.angleDx << " " << c.angleDy;
    EXPECT_DOUBLE_EQ(wheelScrolled(0, 800, 1000, 0, 0, 0, -120), 0); // content narrower than the view
}
