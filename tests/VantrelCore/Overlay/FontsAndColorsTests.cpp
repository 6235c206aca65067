/*
 * Checks colour parsing, font lookup and metrics, text and emoji drawing on a cairo canvas, drop
 * shadows, and the pixel helpers for alpha, blending and mask blur. Text is drawn by building a
 * TextLine from a resolved Font and filling it on a Canvas's cairo context. Canvas::finish turns
 * the canvas into an Image whose 32-bit pixels hold alpha in the top byte, then red, green and
 * blue, premultiplied by alpha.
 */
#include "Overlay/Canvas.h"
#include "Overlay/Color.h"
#include "Overlay/Fonts.h"
#include "Overlay/TextLine.h"
#include "ShippedFonts.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace vantrel;

namespace {

TEST(ColorStrings, ReadSixAndEightDigitsAndFallBackToWhite) {
    const Color teal{0x1a / 255.0, 0x2b / 255.0, 0x3c / 255.0, 1};
    struct Case {
        const char* text;
        Color expected;
    } cases[] = {
        {"#1a2b3c", teal},
        {"1A2B3C", teal},
        {" \t#1A2b3C\t ", teal},
        {"#1a2b3c80", {0x1a / 255.0, 0x2b / 255.0, 0x3c / 255.0, 128 / 255.0}},
        {"#fff", {}},
        {"#1a2b3c8", {}},
        {"red", {}},
        {"", {}},
        {"#1a2b3g", {}},
        {"##1a2b3c", {}},
        {"#1a2b3c\n", {}},  // line breaks are not trimmed
    };
    // Six or eight hex digits, with an optional '#' and with spaces or tabs around them, parse;
    // anything else gives the default Color.
    for (const auto& c : cases) EXPECT_EQ(cgColor(c.text), c.expected) << '"' << c.text << '"';
}

TEST(FontResolution, FindsFacesByFullPostScriptAndFamilyName) {
    struct Case {
        const char* name;
        const char* fullName;
    } cases[] = {
        {"Inter Extra Bold", "Inter Extra Bold"},
        {"inter extra bold", "Inter Extra Bold"},
        {"Inter-ExtraBold", "Inter Extra Bold"},
        {"INTER-BOLD", "Inter Bold"},
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
        // A family gives the face closest to the regular weight.
        {"Inter", "Inter Bold"},
        // Faces this system lacks get their shipped stand-ins.
        {"Avenir Next Heavy", "Inter Extra Bold"},
        {"avenir next heavy", "Inter Extra Bold"},
        {"Menlo", "DejaVu Sans Mono"},
        {"Apple Color Emoji", "Noto Color Emoji"},
        // Nothing matches: the bold interface font.
        {"No Such Font", "Inter Bold"},
        {"", "Inter Bold"},
    };
    for (const auto& c : cases) {
        // Names match case-insensitively, by full name, by hyphenated PostScript name or by
        // family, and the requested size is kept unchanged.
        const Font font = resolveFont(c.name, 33.5);
        EXPECT_EQ(font.fullName, c.fullName) << c.name;
        EXPECT_DOUBLE_EQ(font.size, 33.5) << c.name;
    }
}

TEST(FontResolution, TextScalesWithTheAskedPixelSize) {
    const TextLine small("Caption", resolveFont("Inter Bold", 40));
    const TextLine large("Caption", resolveFont("Inter Bold", 80));
    EXPECT_GT(small.width(), 50);
    // Twice the pixel size gives twice the width, within 1 %.
    EXPECT_NEAR(large.width(), 2 * small.width(), 0.01 * large.width());
    const FontMetrics metrics = fontMetrics(resolveFont("Inter Bold", 100));
    EXPECT_GT(metrics.ascent, 80);
    EXPECT_LT(metrics.ascent, 110);
    EXPECT_GT(metrics.descent, 15);
    EXPECT_GT(metrics.capHeight, 60);
    EXPECT_LT(metrics.capHeight, metrics.ascent);
}

TEST(InstalledFamilies, AreSortedByCodePointsWithoutHiddenNames) {
    const auto families = Fonts::installedFamilies();
    // Exactly the three shipped families, in code-point order.
    EXPECT_EQ(families, (std::vector<std::string>{"DejaVu Sans Mono", "Inter", "Noto Color Emoji"}));
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
}

TEST(TextDrawing, EmojiAreDrawnInColourAndTextInTheSourceColour) {
    auto canvas = Canvas::make(400, 160);
    ASSERT_TRUE(canvas);
    canvas->setColor({1, 1, 1, 1});
    TextLine("AB", resolveFont("Inter Bold", 80)).fill(canvas->cr(), 10, 110);
    TextLine("😀", resolveFont("Apple Color Emoji", 80)).fill(canvas->cr(), 200, 110);
    const Image image = canvas->finish();

    bool colourInEmoji = false, colourInText = false;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.at(x, y);
            const bool coloured = std::abs(redOf(p) - blueOf(p)) > 40 && alphaOf(p) > 200;
            (x >= 200 ? colourInEmoji : colourInText) |= coloured;
        }
    EXPECT_TRUE(colourInEmoji);
    EXPECT_FALSE(colourInText);
    const PixelBox text = opaqueBounds(image);
    // Wider than 250 px, so both runs were drawn.
    EXPECT_GT(text.w, 250);
    EXPECT_LT(text.y + text.h, 140);  // nothing far below the baseline at 110
}

TEST(TextDrawing, ShadowFallsBelowTheTextAndIsBlurred) {
    auto canvas = Canvas::make(300, 150);
    ASSERT_TRUE(canvas);
    const TextLine line("Hi", resolveFont("Inter Bold", 60));
    // The same text is drawn once with a shadow and once plainly, and their opaque bounds are
    // compared.
    canvas->withShadow({0.8, 0, 12, 6}, [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        line.fill(cr, 20, 80);
    });
    const Image image = canvas->finish();

    auto plain = Canvas::make(300, 150);
    plain->setColor({1, 1, 1, 1});
    line.fill(plain->cr(), 20, 80);
    const Image text = plain->finish();

    const PixelBox withShadow = opaqueBounds(image, 8), alone = opaqueBounds(text, 8);
    EXPECT_GT(withShadow.y + withShadow.h, alone.y + alone.h + 8);  // the shadow reaches lower
    // The shadow adds nothing above the text.
    EXPECT_LE(withShadow.y, alone.y + 1);
    // Below the text the shadow is black and partly transparent.
    const auto below = image.at(alone.x + alone.w / 2, alone.y + alone.h + 6);
    EXPECT_GT(alphaOf(below), 10);
    EXPECT_LT(alphaOf(below), 230);
    EXPECT_EQ(redOf(below), 0);
}

TEST(Images, AlphaMultiplyAndBlendKeepPremultipliedPixels) {
    Image source(2, 1);
    // In 0xAARRGGBB this is alpha FF, red FF, green 80, blue 00.
    source.at(0, 0) = 0xFFFF8000;  // opaque orange
    source.at(1, 0) = 0x80800000;  // half-transparent red, premultiplied
    const Image half = multipliedAlpha(source, 0.5);
    // Halving scales all four channels, 0xFF to 0x80 and 0x80 to 0x40, so the pixel stays
    // premultiplied.
    EXPECT_EQ(alphaOf(half.at(0, 0)), 0x80);
    EXPECT_EQ(redOf(half.at(0, 0)), 0x80);
    EXPECT_EQ(greenOf(half.at(0, 0)), 0x40);
    EXPECT_EQ(alphaOf(half.at(1, 0)), 0x40);
    EXPECT_EQ(multipliedAlpha(source, 1.0), source);

    Image frame(4, 3);
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0xFF0000FF);  // opaque blue
    // The two-pixel source lands on (1, 2) and (2, 2).
    drawOver(frame, source, 1.4, 1.6);  // rounds to (1, 2)
    EXPECT_EQ(frame.at(1, 2), 0xFFFF8000u);
    EXPECT_EQ(alphaOf(frame.at(2, 2)), 0xFF);
    // Half-transparent red over blue gives red 0x80, blue 0xFF × (1 − 128/255) ≈ 0x7F, and full
    // alpha.
    EXPECT_NEAR(redOf(frame.at(2, 2)), 0x80, 1);
    EXPECT_NEAR(blueOf(frame.at(2, 2)), 0x7F, 1);
    EXPECT_EQ(frame.at(1, 1), 0xFF0000FFu);
    drawOver(frame, source, -1, 0, 0.0);  // invisible and partly outside: nothing changes
    EXPECT_EQ(frame.at(0, 0), 0xFF0000FFu);
}

TEST(Images, BlurSpreadsAMaskAndKeepsItsWeight) {
    std::vector<std::uint8_t> mask(41 * 41, 0);
    mask[20 * 41 + 20] = 255;
    mask[20 * 41 + 21] = 255;
    mask[21 * 41 + 20] = 255;
    mask[21 * 41 + 21] = 255;
    // A 2×2 block of 255 at the centre of a 41×41 mask, blurred with sigma 3.
    blurMask(mask, 41, 41, 3);
    int total = 0;
    for (auto v : mask) total += v;
    // The sum stays within 160 of the original 1020.
    EXPECT_NEAR(total, 4 * 255, 160);
    EXPECT_GT(mask[20 * 41 + 26], 0);   // spread about two sigma
    EXPECT_EQ(mask[20 * 41 + 40], 0);   // but not across the whole mask
    EXPECT_GT(mask[20 * 41 + 20], mask[20 * 41 + 24]);
}

} // namespace
