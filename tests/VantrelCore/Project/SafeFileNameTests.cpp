/*
 * Checks safeFileName, which turns a title into a file name within a grapheme limit and a byte
 * cap, against a table of titles and one long title of three-byte characters. Every case passes
 * "Episode" as the name to use when nothing usable is left.
 */
#include "Project/SafeFileName.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {
struct NameCase {
    const char* label;
    std::string text;
    std::size_t limit;
    std::string expected;
};

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}
} // namespace

TEST(SafeFileName, Table) {
    const std::string hundred = repeated("abcdefghi ", 10); // 100 characters, a blank every tenth
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // 18 bytes, one grapheme
    const std::string accented = "e\xCC\x81"; // e + combining acute: one grapheme, 3 bytes
    // With limit 80, hundred is cut to 80 characters ending in a blank, and the second trim drops
    // that blank, giving 79. "abc.....def" cut to 5 is "abc..", which trims to "abc".
    const NameCase cases[] = {
        {"plain title", "Interview", 80, "Interview"},
        {"separators", "Ep 12: Part 1/2", 80, "Ep 12- Part 1-2"},
        {"line breaks become blanks, CRLF two", "a\r\nb\nc\u2028d", 80, "a  b c d"},
        {"trim blanks and full stops", "  ...Talk show..  ", 80, "Talk show"},
        {"only dots and blanks", " . .. ", 80, "Episode"},
        {"empty", "", 80, "Episode"},
        {"dot-dot is no name", "..", 80, "Episode"},
        {"cut then trimmed again", hundred, 80, repeated("abcdefghi ", 8).substr(0, 79)},
        {"cut at a full stop", "abc.....def", 5, "abc"},
        {"graphemes, not bytes", repeated(accented, 5), 3, repeated(accented, 3)},
        {"byte cap on a grapheme boundary", repeated(family, 20), 80, repeated(family, 11)},
        {"NUL is no name byte", std::string("a\0b", 3), 80, "a b"},
        {"other controls dropped", "a\tb\x1b[31mc\x7f\xC2\x9B" "d", 80, "ab[31mcd"},
    };
    for (const auto& c : cases) EXPECT_EQ(safeFileName(c.text, c.limit, "Episode"), c.expected) << c.label;
}

TEST(SafeFileName, ByteCapHoldsForEveryLongTitle) {
    // 80 three-byte characters would be 240 bytes; names stay within 200.
    const std::string title = repeated("\xE6\xBC\xA2", 80);
    const std::string name = safeFileName(title, 80, "Episode");
    // 66 characters of 3 bytes are 198 bytes, and a 67th would make 201, so the 200-byte cap stops
    // the name short of 80 graphemes. The same cap gives the table its 11 family graphemes: 198
    // bytes, where 12 would be 216.
    EXPECT_EQ(name, repeated("\xE6\xBC\xA2", 66));
    EXPECT_LE(name.size(), 200u);
}
