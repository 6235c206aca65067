/*
 * Text rules shared by the model. They lower-case and trim words to a normal form for matching,
 * count user-perceived characters and cut text to a number of them, split at whitespace or plain
 * spaces, and search case-insensitively. Unicode cases go through ICU: character classes,
 * root-locale lower-casing and grapheme break iterators. wordNormalForm adds an ASCII fast path
 * that gives the same result as the ICU path.
 */
#include "Model/TextRules.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <memory>

namespace vantrel {

namespace {
// Accepts only ICU's seven punctuation categories. Symbols such as $ or + belong to other
// categories and are kept.
bool isPunctuation(UChar32 c) {
    switch (u_charType(c)) {
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION: return true;
    default: return false;
    }
}
// A tab or any space separator. Newlines are control characters, so they are not blank here.
bool isBlank(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }
// Adds the control newlines U+000A to U+000D and U+0085, plus the line and paragraph separators,
// to the blanks.
bool isBlankOrNewline(UChar32 c) {
    if (c == '\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85) return true;
    const auto type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Trims UTF-8 text at both ends of the characters `drop` accepts.
template <class Predicate>
std::string trimmed(std::string_view text, Predicate drop) {
    // Steps over code points from the front with U8_NEXT and from the back with U8_PREV, stopping
    // at the first one to keep. An ill-formed sequence gives a negative c, which also stops
    // trimming, so such bytes stay. The back loop never passes begin, so text that is trimmed
    // entirely comes out empty.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = int32_t(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !drop(c)) break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, begin, previous, c);
        if (c < 0 || !drop(c)) break;
        end = previous;
    }
    return std::string(text.substr(size_t(begin), size_t(end - begin)));
}
} // namespace

// Uses root-locale lower-casing, so no language's special rules apply. The UTF-8 length of the
// result can differ from the input's.
std::string lowercased(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string wordNormalForm(std::string_view text) {
    // Most words are plain ASCII, where lower-casing in the root locale maps
    // A-Z alone; the characters trimmed are looked up once from ICU's own
    // classes, so the result is the same as through UnicodeString.
    static const auto trimmedAscii = [] {
        // Built once: for each ASCII code, whether it counts as punctuation or blank by the same
        // tests the Unicode path uses.
        std::array<bool, 128> table{};
        for (UChar32 c = 0; c < 128; ++c) table[size_t(c)] = isPunctuation(c) || isBlank(c);
        return table;
    }();
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
    // Any non-ASCII byte sends the whole word through ICU: lower-case first, then trim punctuation
    // and blanks.
    if (!ascii) return trimmed(lowercased(text), [](UChar32 c) { return isPunctuation(c) || isBlank(c); });
    size_t begin = 0, end = text.size();
    while (begin < end && trimmedAscii[size_t(text[begin])]) ++begin;
    while (end > begin && trimmedAscii[size_t(text[end - 1])]) --end;
    // Trimming only touches the ends, so inner marks stay: "(Don't)," becomes "don't".
    std::string form(text.substr(begin, end - begin));
    for (char& c : form)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return form;
}

// Counts grapheme clusters, not code points or bytes. An "e" followed by a combining accent counts
// as one. Empty text returns 0 before any ICU object is created.
size_t characterCount(std::string_view text) {
    if (text.empty()) return 0;
    // Creating a break iterator is costly: one per thread, reused.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::BreakIterator>(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }();
    // The iterator keeps a reference to its text, so the text lives as long.
    thread_local icu::UnicodeString unicode;
    // Reassigning the thread's string leaves the iterator holding a stale reference until setText
    // runs again below.
    unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    // If the iterator could not be created, the count falls back to code points, so combined marks
    // then count separately.
    if (!iterator) return size_t(unicode.countChar32());
    iterator->setText(unicode);
    size_t count = 0;
    // From the start, next() returns each boundary after the first, one per cluster.
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next()) ++count;
    return count;
}

// Keeps the first `limit` grapheme clusters and re-encodes them as UTF-8. For "héllo" with limit 2
// the result is "hé", and text shorter than the limit is returned whole. If ICU cannot make an
// iterator, the text comes back unchanged.
std::string firstCharacters(std::string_view text, size_t limit) {
    if (limit == 0) return {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    if (!iterator || U_FAILURE(status)) return std::string(text);
    iterator->setText(unicode);
    size_t count = 0;
    int32_t cut = unicode.length();
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
        if (++count == limit) {
            cut = at;
            break;
        }
    std::string result;
    unicode.tempSubString(0, cut).toUTF8String(result);
    return result;
}

std::string trimmedPunctuationAndBlanks(std::string_view text) {
    return trimmed(text, [](UChar32 c) { return isPunctuation(c) || isBlank(c); });
}

// Splits at ICU's White_Space characters. A run of spaces gives no empty pieces, and ill-formed
// bytes count as non-space, so they stay inside a piece.
std::vector<std::string> splitAtWhitespace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = int32_t(text.size());
    std::vector<std::string> pieces;
    int32_t pieceStart = -1;
    for (int32_t at = 0; at < length;) {
        const int32_t here = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        const bool space = c >= 0 && u_isUWhiteSpace(c);
        if (space && pieceStart >= 0) {
            pieces.emplace_back(text.substr(size_t(pieceStart), size_t(here - pieceStart)));
            pieceStart = -1;
        } else if (!space && pieceStart < 0) {
            pieceStart = here;
        }
    }
    if (pieceStart >= 0) pieces.emplace_back(text.substr(size_t(pieceStart)));
    return pieces;
}

// Tries every start and end on a code-point boundary, lower-casing each candidate and comparing it
// to lowerKey, which must already be lower-case. The first match wins, earliest start first and
// then shortest end. Growing a candidate stops once it is more than 8 bytes longer than the key.
// For "Hello World" and "world", begin becomes 6 and end 11, both byte offsets into text. An empty
// key never matches.
bool findIgnoringCase(std::string_view text, std::string_view lowerKey, size_t& begin, size_t& end) {
    if (lowerKey.empty()) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = int32_t(text.size());
    // Words are short: try every start and end on a character boundary.
    for (int32_t from = 0; from < length;) {
        for (int32_t to = from; to < length;) {
            UChar32 c;
            U8_NEXT(bytes, to, length, c);
            const std::string piece = lowercased(text.substr(size_t(from), size_t(to - from)));
            if (piece == lowerKey) {
                begin = size_t(from);
                end = size_t(to);
                return true;
            }
            if (piece.size() > lowerKey.size() + 8) break;
        }
        UChar32 c;
        U8_NEXT(bytes, from, length, c);
    }
    return false;
}

// Compares the word's normal form exactly against single-token hesitations. Phrases such as "you
// know" are not here, and "uh-huh" matches because normalising only trims at the ends.
bool isHardFiller(std::string_view normalForm) {
    static constexpr std::string_view fillers[] = {"um", "uh", "erm", "er", "ah", "hmm", "mm", "uhm", "umm", "uh-huh"};
    for (std::string_view filler : fillers)
        if (filler == normalForm) return true;
    return false;
}

// Trims tabs and space separators only, so leading or trailing newlines stay.
std::string trimmedWhitespace(std::string_view text) { return trimmed(text, isBlank); }

// Also trims the newline characters that isBlankOrNewline accepts.
std::string trimmedWhitespaceAndNewlines(std::string_view text) { return trimmed(text, isBlankOrNewline); }

// Splits only at U+0020, so tabs and other spaces stay inside pieces. Consecutive spaces give no
// empty pieces: "a  b" gives "a" and "b". The loop ends once start steps past the end, and empty
// text gives an empty list.
std::vector<std::string> splitAtSpaces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) space = text.size();
        if (space > start) pieces.emplace_back(text.substr(start, space - start));
        start = space + 1;
    }
    return pieces;
}

} // namespace vantrel
