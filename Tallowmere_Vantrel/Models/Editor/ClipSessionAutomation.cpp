/*
 * Reads the variables a scripted run sets, through a handed-in lookup, and turns them into the
 * editor's opening tool, opening time and reframe box. Every reader goes through read, which gives
 * nothing outside an automated run or when no lookup was handed in, so an ordinary session never
 * sees the variables. processEnvironment is the lookup backed by the real process environment.
 * Numbers are parsed strictly, so a box needs four complete, finite pieces.
 */
#include "ClipSessionAutomation.h"

#include "Playback/Timecode.h"

#include <QString>
#include <QtGlobal>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vantrel::Automation {

namespace {

std::optional<std::string> read(bool automated, const Environment& environment, const char* name) {
    if (!automated || !environment) return std::nullopt;
    return environment(name);
}

// A whole piece as a finite number; blanks, words and infinities are none.
std::optional<double> finiteNumber(const std::string& piece) {
    // Leading blanks are refused here because strtod would skip them; trailing text fails the end
    // check below, so " 1" and "1x" both give none.
    if (piece.empty() || std::isspace(static_cast<unsigned char>(piece.front()))) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno only on failure, so a leftover ERANGE from an earlier call would otherwise
    // reject a good value.
    errno = 0;
    const double value = std::strtod(piece.c_str(), &end);
    // "1e999" overflows and sets ERANGE; "inf" and "nan" parse in full but fail the isfinite test.
    if (end != piece.c_str() + piece.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::string> processEnvironment(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name).toStdString();
}

std::optional<EditorTool> openingTool(bool automated, const Environment& environment) {
    const auto named = read(automated, environment, "VANTREL_TOOL");
    return named ? toolNamed(*named) : std::nullopt;
}

double openingTime(bool automated, const Environment& environment) {
    const auto text = read(automated, environment, "VANTREL_T");
    if (!text) return 0;
    const auto seconds = secondsFromTimecode(*text);
    // A timecode that does not parse, or parses to a non-finite value, opens at 0 rather than
    // failing.
    return seconds && std::isfinite(*seconds) ? *seconds : 0;
}

Reframe openingReframe(bool automated, const Environment& environment) {
    const auto text = read(automated, environment, "VANTREL_REFRAME");
    if (!text) return {};
    // A value that is set but malformed still opens the tool, just with no box.
    return {true, boxFromText(*text)};
}

std::optional<NormRect> boxFromText(std::string_view text) {
    std::vector<double> numbers;
    std::size_t from = 0;
    // Using <= also visits the piece after a trailing comma. For example, "1,,2,x,3,4" drops the
    // empty piece and "x", leaving four numbers for the box 1,2,3,4.
    while (from <= text.size()) {
        std::size_t to = text.find(',', from);
        if (to == std::string_view::npos) to = text.size();
        if (to > from)
            if (const auto number = finiteNumber(std::string(text.substr(from, to - from)))) numbers.push_back(*number);
        // At the last piece, to equals size, so from moves past size and the loop ends.
        from = to + 1;
    }
    if (numbers.size() != 4) return std::nullopt;
    return NormRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

} // namespace vantrel::Automation
