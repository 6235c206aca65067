// Colours as text: reading, writing, the picker's strict form, the tokens.

#include "DesignTokens.h"
#include "HexColor.h"

#include <gtest/gtest.h>

using namespace vantrel;

// The table pins the loose reading: blanks and tabs around the text and a single leading '#' are
// dropped, digits are read as one number, so "#FFF" gives #000FFF rather than #FFFFFF, and any
// text that fails to read gives white.
TEST(KitColor, ReadsHexTextAsTheColourOrWhite) {
    struct Case {
        const char* text;
        const char* hex;
    };
    const Case cases[] = {
        {"#FF6A3D", "#FF6A3D"},
        {"FF6A3D", "#FF6A3D"},
        {" \t#ff6a3d \t", "#FF6A3D"},
        {"#FF6A3D80", "#FF6A3D"}, // alpha digits ignored
        {"#FFF", "#000FFF"},      // short texts are not expanded
        {"+FFF", "#000FFF"},
        {"-000", "#000000"},      // a minus sign only for zero
        {"-001", "#FFFFFF"},
        {"", "#FFFFFF"},
        {"#", "#FFFFFF"},
        {"#GG0000", "#FFFFFF"},
        {"##FF6A3D", "#FFFFFF"},
        {"\n#FF6A3D", "#FFFFFF"}, // line breaks are not blanks
        {"+", "#FFFFFF"},
        {"0x12", "#FFFFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexString(colorFromHex(QString::fromUtf8(c.text))), QString::fromLatin1(c.hex)) << c.text;
    // A read colour is fully opaque even when the text carried alpha digits.
    EXPECT_EQ(colorFromHex(QStringLiteral("#FF6A3D")).alphaF(), 1.0f);
}

// Writing takes each 8-bit component as it stands, so a component of 0.5 becomes 127 (0x7F) and
// not 128.
TEST(KitColor, WritesUpperCaseDigitsTruncatingComponents) {
    EXPECT_EQ(hexString(QColor::fromRgbF(1.0f, 0.5f, 0.0f)), "#FF7F00"); // 127.5 truncates to 127
    EXPECT_EQ(hexString(QColor::fromRgb(0xAB, 0xCD, 0xEF)), "#ABCDEF");
    EXPECT_EQ(hexString(QColor::fromHsvF(0.0f, 1.0f, 1.0f)), "#FF0000");
    EXPECT_EQ(hexString(QColor()), "#FFFFFF"); // no colour at all
    // Every 8-bit value comes back as itself.
    for (int k = 0; k < 256; ++k) {
        const QColor c = QColor::fromRgb(k, 255 - k, k / 2);
        EXPECT_EQ(colorFromHex(hexString(c)), c) << k;
    }
}

// The strict form used by the picker's field accepts only three or six digits after at most one
// '#' and surrounding spaces, doubling each digit of the short form ("f60" becomes "#FF6600");
// anything else, including a trailing line break, yields an empty optional.
TEST(KitColor, NormalisesOnlyThreeOrSixHexDigits) {
    struct Case {
        const char* text;
        const char* result; // nullptr: none
    };
    const Case cases[] = {
        {"f60", "#FF6600"},     {"#ff6a3d ", "#FF6A3D"}, {" #abc", "#AABBCC"}, {"FF6A3D", "#FF6A3D"},
        {"12345", nullptr},     {"#1234567", nullptr},   {"#GGG", nullptr},    {"", nullptr},
        {"##FFF", nullptr},     {"ff6a3d\n", nullptr},
    };
    for (const Case& c : cases) {
        const auto value = normalizedHex(QString::fromUtf8(c.text));
        if (c.result) {
            ASSERT_TRUE(value.has_value()) << c.text;
            EXPECT_EQ(*value, QString::fromLatin1(c.result)) << c.text;
        } else {
            EXPECT_FALSE(value.has_value()) << c.text;
        }
    }
}

TEST(KitColor, TokensAreTheTableInOrder) {
    const auto tokens = colorTokens();
    // Only the first and last names are checked for order; the samples below are looked up by
    // name.
    ASSERT_EQ(tokens.size(), 32u);
    EXPECT_STREQ(tokens.front().name, "bgWindow");
    EXPECT_STREQ(tokens.back().name, "backdrop");
    struct Expect {
        const char* name;
        const char* hex;
        double opacity;
    };
    const Expect samples[] = {
        {"accent", "#FF6A3D", 1.0}, {"onAccent", "#1C0902", 1.0}, {"textMuted", "#8A8A94", 1.0},
        {"dangerLine", "#55222D", 1.0}, {"scrim", "#09090B", 0.78}, {"backdrop", "#000000", 0.60},
    };
    for (const Expect& e : samples) {
        // Names are C strings, so they are matched with strcmp rather than by pointer.
        const auto it = std::find_if(tokens.begin(), tokens.end(),
                                     [&](const ColorToken& t) { return std::strcmp(t.name, e.name) == 0; });
        ASSERT_NE(it, tokens.end()) << e.name;
        // The translucent tokens write their colour without the opacity.
        EXPECT_EQ(hexString(it->color()), QString::fromLatin1(e.hex)) << e.name;
        // The 0.003 tolerance covers the rounding of an opacity such as 0.78 to an 8-bit alpha,
        // whose steps are 1/255 apart.
        EXPECT_NEAR(it->color().alphaF(), e.opacity, 0.003) << e.name;
    }
}
