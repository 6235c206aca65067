/*
 * Folds sub-word tokens into words in one pass: each token either opens a new word or is appended
 * to the last one. A token that is empty after its markers are removed and it is trimmed is
 * skipped.
 */
#include "Transcription/TokenWords.h"

#include "Model/TextRules.h"

#include <algorithm>
#include <string_view>

namespace vantrel {

namespace {

constexpr std::string_view wordStartMarker = "\xE2\x96\x81";  // U+2581

std::string withoutMarkers(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, wordStartMarker.size()) == wordStartMarker) {
            i += wordStartMarker.size();
        } else {
            result.push_back(text[i]);
            ++i;
        }
    }
    return result;
}

} // namespace

std::vector<RawWord> wordsFromTokens(const std::vector<TokenTiming>& tokens) {
    std::vector<RawWord> words;
    for (const TokenTiming& token : tokens) {
        // The first kept token always opens a word, so there is a word to extend. Example: "▁hel"
        // (0.9) then "lo" (0.7) give "hello", ending at the second token's end, with confidence
        // 0.7.
        const bool opens = std::string_view(token.text).starts_with(wordStartMarker) ||
                           std::string_view(token.text).starts_with(' ') || words.empty();
        const std::string cleaned = trimmedWhitespace(withoutMarkers(token.text));
        if (cleaned.empty()) continue;
        if (opens) {
            words.push_back(RawWord{cleaned, token.start, token.end, double(token.confidence)});
        } else {
            RawWord& last = words.back();
            last.text += cleaned;
            last.end = token.end;
            last.confidence = std::min(last.confidence.value_or(1.0), double(token.confidence));
        }
    }
    return words;
}

} // namespace vantrel
