/*
 * Walks UTF-8 text one code point at a time with ICU's U8_NEXT, which yields a negative value for
 * an ill-formed sequence, and classifies each point with u_isUWhiteSpace or u_ispunct. Ill-formed
 * bytes count as non-whitespace, so they stay inside a piece, but they make a text fail the
 * all-punctuation test.
 */
#include "Transcription/SpeechText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vantrel::SpeechText {

std::vector<std::string> splitAtWhitespace(std::string_view text) {
    std::vector<std::string> pieces;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    // -1 means no piece is open; otherwise it is the byte offset where the current piece began, so
    // each piece is cut from the original bytes unchanged.
    int32_t pieceStart = -1;
    for (int32_t i = 0; i < length;) {
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        const bool space = c >= 0 && u_isUWhiteSpace(c);
        if (space && pieceStart >= 0) {
            pieces.emplace_back(text.substr(std::size_t(pieceStart), std::size_t(at - pieceStart)));
            pieceStart = -1;
        } else if (!space && pieceStart < 0) {
            pieceStart = at;
        }
    }
    if (pieceStart >= 0) pieces.emplace_back(text.substr(std::size_t(pieceStart)));
    return pieces;
}

bool startsWithWhitespace(std::string_view text) {
    if (text.empty()) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(bytes, i, int32_t(text.size()), c);
    return c >= 0 && u_isUWhiteSpace(c);
}

bool isAllPunctuation(std::string_view text) {
    if (text.empty()) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !u_ispunct(c)) return false;
    }
    return true;
}

} // namespace vantrel::SpeechText
