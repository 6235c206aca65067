#pragma once
// One stretch of a single speaker as a diarizer found it.

#include <string>

namespace vantrel {

struct SpeakerTurn {
    std::string speaker;  // the diarizer's own label, passed on unchanged
    double start = 0;     // seconds
    double end = 0;

    bool operator==(const SpeakerTurn&) const = default;
};

} // namespace vantrel
