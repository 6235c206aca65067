#pragma once
// The one rule that turns a free text (a title) into a single file or folder name.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// Line breaks become spaces, other control characters are dropped, "/" and
// ":" become "-", blanks and full stops are trimmed from both ends, the text is cut to `limit` user-perceived characters
// (and to 200 UTF-8 bytes on a character boundary, well inside Linux's 255-byte
// name limit), trimmed again, and `fallback` is returned when nothing is left.
std::string safeFileName(std::string_view text, std::size_t limit, std::string_view fallback);

} // namespace vantrel
