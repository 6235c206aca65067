#pragma once
// Text rules shared by the documents, through ICU: the word normal form, counts
// of user-perceived characters, and trimming by character class.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Lower-cased (root locale), then trimmed at both ends of punctuation, space
// separators and tabs (line breaks stay). Words are compared by this form.
std::string wordNormalForm(std::string_view text);

// The number of user-perceived characters (grapheme clusters).
size_t characterCount(std::string_view text);
// The text up to and including its `limit`th user-perceived character.
std::string firstCharacters(std::string_view text, size_t limit);

// Trimmed of space separators and tabs.
std::string trimmedWhitespace(std::string_view text);
// Trimmed of every separator, tabs and line breaks.
std::string trimmedWhitespaceAndNewlines(std::string_view text);

// The runs between plain spaces (U+0020); empty runs are dropped.
std::vector<std::string> splitAtSpaces(std::string_view text);

// Lower-cased in the root locale.
std::string lowercased(std::string_view text);

// Trimmed of punctuation, space separators and tabs (letter case kept).
std::string trimmedPunctuationAndBlanks(std::string_view text);

// The pieces between runs of whitespace (line breaks included); no empty pieces.
std::vector<std::string> splitAtWhitespace(std::string_view text);

// The first occurrence of `lowerKey` in `text` when letter case is ignored,
// as a byte range of `text`; none when there is none.
bool findIgnoringCase(std::string_view text, std::string_view lowerKey, size_t& begin, size_t& end);

// Sounds that are fillers whatever their context (um, uh, erm, er, ah, hmm, mm,
// uhm, umm, uh-huh), given in word normal form.
bool isHardFiller(std::string_view normalForm);

} // namespace vantrel
