/*
 * Turns free text into one file-system name with ICU. Each code point is first mapped or dropped.
 * Blanks and full stops are then trimmed, and the text is cut on grapheme boundaries within a
 * count and a 200-byte UTF-8 budget. Finally it is trimmed again. Trimming before the cut stops
 * leading blanks from using up the budget, and trimming after it removes blanks that the cut
 * leaves at the new end.
 */
#include "Project/SafeFileName.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

namespace vantrel {

namespace {
constexpr std::size_t maximumBytes = 200;

// LF, VT, FF, CR, NEL, and the Unicode line and paragraph separators.
bool isLineBreak(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isTrimmed(UChar32 c) { return c == '.' || u_isUWhiteSpace(c) || isLineBreak(c); }

icu::UnicodeString trimmed(const icu::UnicodeString& text) {
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && isTrimmed(text.char32At(start))) start = text.moveIndex32(start, 1);
    while (end > start) {
        const int32_t previous = text.moveIndex32(end, -1);
        if (!isTrimmed(text.char32At(previous))) break;
        end = previous;
    }
    return icu::UnicodeString(text, start, end - start);
}

std::size_t utf8Length(const icu::UnicodeString& text, int32_t start, int32_t end) {
    std::string bytes;
    icu::UnicodeString(text, start, end - start).toUTF8String(bytes);
    return bytes.size();
}

// The text cut after at most `limit` graphemes and at most maximumBytes bytes.
icu::UnicodeString cut(const icu::UnicodeString& text, std::size_t limit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> graphemes(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) throw std::runtime_error("Couldn't start the character breaker.");
    graphemes->setText(text);
    int32_t kept = 0;
    std::size_t count = 0;
    std::size_t bytes = 0;
    // Each grapheme's UTF-8 size is measured on its own and added, and the loop stops before the
    // first one that would pass 200 bytes, so a cluster is never split. For example, with 199
    // bytes kept, a 4-byte emoji is left out even when `limit` allows more.
    for (int32_t next = graphemes->next(); next != icu::BreakIterator::DONE && count < limit;
         next = graphemes->next()) {
        const std::size_t size = utf8Length(text, kept, next);
        if (bytes + size > maximumBytes) break;
        bytes += size;
        kept = next;
        ++count;
    }
    return icu::UnicodeString(text, 0, kept);
}
} // namespace

std::string safeFileName(std::string_view text, std::size_t limit, std::string_view fallback) {
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    icu::UnicodeString name;
    for (int32_t i = 0; i < source.length(); i = source.moveIndex32(i, 1)) {
        const UChar32 c = source.char32At(i);
        if (isLineBreak(c))
            name.append(UChar32(' '));
        else if (c == '/' || c == ':')
            name.append(UChar32('-'));
        else if (c == 0)
            name.append(UChar32(' ')); // the one other byte a Linux name cannot hold
        else if (u_iscntrl(c) && u_charType(c) == U_CONTROL_CHAR)
            continue; // tabs, escapes and the like from a site's title
        else
            name.append(c);
    }
    name = trimmed(cut(trimmed(name), limit));
    // Text made only of dots and blanks, or a limit of 0, leaves nothing, so the fallback is
    // returned as given.
    if (name.isEmpty()) return std::string(fallback);
    std::string result;
    name.toUTF8String(result);
    return result;
}

} // namespace vantrel
