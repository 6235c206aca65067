/*
 * Turns a colon-separated timecode into seconds by folding each non-empty piece as value × 60 +
 * piece, and rejects the text when any piece does not parse completely as a number.
 */
#include "Playback/Timecode.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace vantrel {

namespace {

std::optional<double> number(const std::string& piece) {
    // strtod skips leading blanks itself; a piece with any is not a number.
    if (piece.empty() || std::isspace(static_cast<unsigned char>(piece.front()))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(piece.c_str(), &end);
    // Characters left unparsed, or a value out of double range, reject the piece.
    if (end != piece.c_str() + piece.size() || errno == ERANGE) return std::nullopt;
    return value;
}

} // namespace

std::optional<double> secondsFromTimecode(std::string_view text) {
    double value = 0;
    bool any = false;
    size_t from = 0;
    // The <= also reads the last piece, after the final colon or when there is none. For example,
    // "1:30" gives 1×60+30 = 90, and "::5" skips its empty pieces to give 5.
    while (from <= text.size()) {
        size_t to = text.find(':', from);
        if (to == std::string_view::npos) to = text.size();
        if (to > from) {
            const auto piece = number(std::string(text.substr(from, to - from)));
            if (!piece) return std::nullopt;
            value = value * 60 + *piece;
            any = true;
        }
        from = to + 1;
    }
    if (!any) return std::nullopt;
    return value;
}

} // namespace vantrel
