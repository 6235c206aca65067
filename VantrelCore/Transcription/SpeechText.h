#pragma once
// The Unicode rules for cutting recognised text into words, through ICU:
// where whitespace is and which pieces are punctuation alone.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::SpeechText {

// Splits at any Unicode whitespace, dropping empty pieces.
std::vector<std::string> splitAtWhitespace(std::string_view text);

bool startsWithWhitespace(std::string_view text);
// True when every scalar is a punctuation character (false for an empty text).
bool isAllPunctuation(std::string_view text);

} // namespace vantrel::SpeechText
