/*
 * Checks caption rendering for a 1080×1920 frame: the font size from the look and frame, per-word
 * colours, line centring, and the image captionImage draws for a page of words. captionImage takes
 * the look, a speaker order, the frame size, the page, the index of the spoken word and a scale
 * for that word. It returns an image that may be absent, which each test checks before reading
 * pixels. Heights are checked against the font size h = 81 (0.075 × 1080): a 0.6 h margin above
 * and below, plus one line height per line.
 */
#include "ImageChecks.h"
#include "Overlay/CaptionImage.h"

#include "TestColors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using test::boundsOf;
using test::countShowing;

namespace {

using test::black;
using test::white;
const Color yellow{1, 0.85, 0, 1}, blue{0.1, 0.3, 1, 1};

// Every look shares the font, white text, yellow highlight and black accent; only the kind
// differs.
CaptionLook look(CaptionLook::Kind kind) {
    CaptionLook l;
    l.kind = kind;
    l.font = "Inter Extra Bold";
    l.sizeShare = 0.075;
    l.textColor = white;
    l.highlightColor = yellow;
    l.accentColor = black;
    return l;
}

// Words follow each other 0.3 s apart from 0 s, with the remaining fields empty or false.
std::vector<CaptionWord> words(std::initializer_list<const char*> texts) {
    std::vector<CaptionWord> result;
    double t = 0;
    for (const char* text : texts) {
        result.push_back({text, t, t + 0.3, std::nullopt, false, std::nullopt});
        t += 0.3;
    }
    return result;
}

TEST(CaptionFontSize, FollowsTheShortMeasureAndTheLook) {
    struct Case {
        CaptionLook::Kind kind;
        double share, width, height, expected;
    } cases[] = {
        {CaptionLook::Kind::bold, 0.05, 1080, 1920, 54},
        {CaptionLook::Kind::bold, 0.062, 1080, 1920, 66.96},
        {CaptionLook::Kind::karaoke, 0.075, 1080, 1920, 81},
        {CaptionLook::Kind::clean, 0.09, 1080, 1920, 97.2},
        {CaptionLook::Kind::bold, 0.075, 1920, 1080, 45.5625},
        {CaptionLook::Kind::minimal, 0.075, 1080, 1920, 76.95},
    };
    // The size is share × 1080 in portrait, so 0.075 gives 81. Landscape scales that by 1080/1920
    // (81 × 0.5625 = 45.5625), and the minimal kind takes 95 % (76.95).
    for (const auto& c : cases) {
        CaptionLook l = look(c.kind);
        l.sizeShare = c.share;
        EXPECT_NEAR(captionFontSize(l, c.width, c.height), c.expected, 1e-9);
    }
}

TEST(CaptionColours, FollowTheLookTheSpokenWordAndTheSpeaker) {
    auto page = words({"one", "two", "three", "four"});
    page[3].emphasised = true;

    CaptionLook karaoke = look(CaptionLook::Kind::karaoke);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(wordColor(karaoke, {}, page[i], i, 2), i <= 2 ? yellow : white) << i;

    CaptionLook bold = look(CaptionLook::Kind::bold);
    EXPECT_EQ(wordColor(bold, {}, page[1], 1, 1), white);   // highlight off: the spoken word is plain
    EXPECT_EQ(wordColor(bold, {}, page[3], 3, 1), yellow);  // but emphasis still shows
    bold.highlightSpokenWord = true;
    EXPECT_EQ(wordColor(bold, {}, page[1], 1, 1), yellow);

    CaptionLook bySpeaker = look(CaptionLook::Kind::clean);
    bySpeaker.colourBySpeaker = true;
    // A speaker's colour is picked by its place in the order: S2 is second, so it gets black.
    bySpeaker.speakerColors = {blue, black};
    const std::vector<std::string> order{"S1", "S2"};
    page[0].speaker = "S2";
    page[1].speaker = "S9";  // not in the order: the first colour
    EXPECT_EQ(wordColor(bySpeaker, order, page[0], 0, 3), black);
    EXPECT_EQ(wordColor(bySpeaker, order, page[1], 1, 3), blue);
    EXPECT_EQ(wordColor(bySpeaker, order, page[2], 2, 3), blue);  // no speaker: the first colour
    bySpeaker.speakerColors.clear();
    // With no speaker colours, the text colour is used.
    EXPECT_EQ(wordColor(bySpeaker, order, page[0], 0, 3), white);
}

TEST(CaptionLines, AreCentredOnTheCanvas) {
    EXPECT_EQ(lineStart({100, 200}, 1000, 10), (std::pair<double, double>{345, 310}));
    EXPECT_EQ(lineStart({1500}, 1000, 10), (std::pair<double, double>{-250, 1500}));
    EXPECT_EQ(lineStart({}, 1000, 10).second, 0);
}

TEST(CaptionImage, IsAsWideAsTheFrameAndAsHighAsItsLines) {
    const double h = 81;
    auto oneLine = captionImage(look(CaptionLook::Kind::bold), {}, 1080, 1920, words({"HELLO", "THERE"}), 0, 1.0);
    ASSERT_TRUE(oneLine);
    EXPECT_EQ(oneLine->width, 1080);
    // One line: two 0.6 h margins plus one 1.18 h line height.
    EXPECT_EQ(oneLine->height, int(std::ceil(2 * 0.6 * h + 1.18 * h)));

    // Words wider than 0.86 W together wrap onto a second line.
    auto twoLines = captionImage(look(CaptionLook::Kind::bold), {}, 1080, 1920,
                                 words({"THESE", "WORDS", "NEED", "MORE", "ROOM", "NOW"}), 0, 1.0);
    ASSERT_TRUE(twoLines);
    EXPECT_EQ(twoLines->height, int(std::ceil(2 * 0.6 * h + 2 * 1.18 * h)));

    // An emoji adds room above the first line.
    auto page = words({"HELLO", "THERE"});
    page[1].emoji = "🔥";
    auto withEmoji = captionImage(look(CaptionLook::Kind::bold), {}, 1080, 1920, page, 0, 1.0);
    ASSERT_TRUE(withEmoji);
    // The emoji row adds 1.3 h between the top margin and the first line.
    EXPECT_EQ(withEmoji->height, int(std::ceil(2 * 0.6 * h + 1.3 * h + 1.18 * h)));
    bool coloured = false;
    // Scans only the top margin and the emoji row for an opaque pixel whose red and blue differ,
    // which the white text and black outline cannot produce.
    for (int y = 0; y < int(0.6 * h + 1.3 * h) && !coloured; ++y)
        for (int x = 0; x < withEmoji->width; ++x) {
            const auto p = withEmoji->at(x, y);
            if (alphaOf(p) > 200 && std::abs(redOf(p) - blueOf(p)) > 60) coloured = true;
        }
    EXPECT_TRUE(coloured) << "the emoji is drawn in colour in its room";
}

TEST(CaptionImage, CentresTheTextAndOutlinesBoldWords) {
    auto image = captionImage(look(CaptionLook::Kind::bold), {}, 1080, 1920, words({"CENTRED", "TEXT"}), 0, 1.0);
    ASSERT_TRUE(image);
    const PixelBox fill = boundsOf(*image, white);
    ASSERT_FALSE(fill.empty());
    // The left and right gaps around the white fill agree within 4 px.
    EXPECT_NEAR(fill.x, 1080 - (fill.x + fill.w), 4);
    // Text sits in the line between the margins.
    EXPECT_GT(fill.y, int(0.6 * 81) - 2);
    EXPECT_LT(fill.y + fill.h, image->height - int(0.6 * 81) + 20);
    // The black outline reaches beyond the white fill on both sides.
    const PixelBox ink = opaqueBounds(*image, 128);
    EXPECT_LT(ink.x, fill.x);
    EXPECT_GT(ink.x + ink.w, fill.x + fill.w);
    EXPECT_GT(countShowing(*image, black), 500);
}

TEST(CaptionImage, PopsTheSpokenWordWithoutMovingItsCentre) {
    auto l = look(CaptionLook::Kind::bold);
    l.highlightSpokenWord = true;
    const auto page = words({"POP"});
    auto plain = captionImage(l, {}, 1080, 1920, page, 0, 1.0);
    auto popped = captionImage(l, {}, 1080, 1920, page, 0, 1.12);
    ASSERT_TRUE(plain && popped);
    const PixelBox a = boundsOf(*plain, yellow), b = boundsOf(*popped, yellow);
    // At scale 1.12 the yellow word grows by that factor, and its centre moves less than 2 px.
    EXPECT_NEAR(double(b.w) / a.w, 1.12, 0.03);
    EXPECT_NEAR(a.x + a.w / 2.0, b.x + b.w / 2.0, 2);
    // A scale of 1.001 or less draws the word unscaled.
    auto barely = captionImage(l, {}, 1080, 1920, page, 0, 1.001);
    EXPECT_EQ(boundsOf(*barely, yellow).w, a.w);
}

TEST(CaptionImage, CleanLooksSitOnAccentBoxesAndMinimalOnesCastAShadow) {
    auto clean = look(CaptionLook::Kind::clean);
    clean.accentColor = blue;
    auto boxed = captionImage(clean, {}, 1080, 1920, words({"IN", "A", "BOX"}), 0, 1.0);
    ASSERT_TRUE(boxed);
    const PixelBox box = boundsOf(*boxed, blue), text = boundsOf(*boxed, white);
    EXPECT_LT(box.x, text.x);
    EXPECT_GT(box.x + box.w, text.x + text.w);
    EXPECT_NEAR(box.w - text.w, 0.7 * 81, 12);  // 0.35 h on either side of the line

    auto shadowed = captionImage(look(CaptionLook::Kind::minimal), {}, 1080, 1920, words({"SHADOW"}), 0, 1.0);
    ASSERT_TRUE(shadowed);
    // An alpha threshold of 10 lets the faint shadow count as ink.
    const PixelBox fill = boundsOf(*shadowed, white), ink = opaqueBounds(*shadowed, 10);
    EXPECT_GT(ink.y + ink.h, fill.y + fill.h);  // the shadow falls below the text
    EXPECT_EQ(countShowing(*shadowed, black), 0);  // and never becomes a solid outline
}

TEST(CaptionImage, GivesALongWordALineOfItsOwnWiderThanTheFrame) {
    auto image = captionImage(look(CaptionLook::Kind::clean), {}, 1080, 1920,
                              words({"A", "SUPERCALIFRAGILISTICEXPIALIDOCIOUSLY", "B"}), 1, 1.0);
    ASSERT_TRUE(image);
    // Clean lines are 1.42 h high, and the long word alone on the middle line makes three lines:
    // 97.2 + 345.06 = 442.26, rounded up to 443.
    EXPECT_EQ(image->height, int(std::ceil(2 * 0.6 * 81 + 3 * 1.42 * 81)));
    const PixelBox text = boundsOf(*image, white);
    // The white text spans the whole frame width, from 0 to 1080.
    EXPECT_EQ(text.x, 0);
    EXPECT_EQ(text.x + text.w, 1080);
}

} // namespace
