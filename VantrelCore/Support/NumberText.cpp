#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vantrel {

namespace {
// Beyond this, fixed notation is a wall of digits (or does not fit at all):
// such values come from bad input and read better in the shortest form.
constexpr double largestFixed = 1e15;
} // namespace

std::string formatFixed(double value, int decimals) {
    if (!(std::abs(value) < largestFixed)) return formatShortest(value);
    std::array<char, 128> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return formatShortest(value);
    std::string text(buffer.data(), result.ptr);
    if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);  // no "-0.00"
    return text;
}

std::string formatShortest(double value) {
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace vantrel
