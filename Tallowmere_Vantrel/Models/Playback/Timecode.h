#pragma once
// A typed time of minutes and seconds, or hours, minutes and seconds, in
// seconds. Pieces are split at ":" (empty ones dropped) and folded as
// value x 60 + piece; no piece is held to a range.

#include <optional>
#include <string_view>

namespace vantrel {

// None for text without pieces or with a piece that is not a whole number
// (sign, fraction and exponent allowed; no blanks).
std::optional<double> secondsFromTimecode(std::string_view text);

} // namespace vantrel
