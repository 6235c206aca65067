#pragma once
// One word as a recogniser heard it, before the transcript builder cleans it.

#include <optional>
#include <string>

namespace vantrel {

struct RawWord {
    std::string text;  // punctuation attached, as recognised
    double start = 0;  // seconds from the start of the audio
    double end = 0;
    std::optional<double> confidence{};  // 0 to 1; none when the engine gives none

    bool operator==(const RawWord&) const = default;
};

} // namespace vantrel
