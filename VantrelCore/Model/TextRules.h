#pragma once
// Text rules shared by the documents, through ICU: the word normal form, counts
// of user-perceived characters, and trimming by character class.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// Lower-cased (root locale), then trimmed at both ends of punctuation, space
// separators and tabs (line breaks stay). Words are compared by this form.
std::string wordNormalForm(std::string_view text);

// The number of user-perceived characters (grapheme clusters).
size_t characterCount(std::string_view text);

// Trimmed of space separators and tabs.
std::string trimmedWhitespace(std::string_view text);
// Trimmed of every separator, tabs and line breaks.
std::string trimmedWhitespaceAndNewlines(std::string_view text);

// Lower-cased in the root locale.
std::string lowercased(std::string_view text);

} // namespace vantrel
