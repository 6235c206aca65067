#pragma once
// The few Unicode text rules the speech code needs, through ICU: which
// characters are blanks, whitespace or punctuation, and a word's normal form.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::SpeechText {

// Trims space separators and tabs at both ends (line breaks stay).
std::string trimBlanks(std::string_view text);

// Lower-cased (locale-independent), then trimmed at both ends of punctuation,
// space separators and tabs; inner characters stay ("uh-huh").
std::string normalised(std::string_view text);

// Splits at any Unicode whitespace, dropping empty pieces.
std::vector<std::string> splitAtWhitespace(std::string_view text);

bool startsWithWhitespace(std::string_view text);
// True when every scalar is a punctuation character (false for an empty text).
bool isAllPunctuation(std::string_view text);

} // namespace vantrel::SpeechText
