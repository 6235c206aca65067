#pragma once
// Finds where a quoted phrase is spoken in a transcript, word for word on
// normalised words, tolerating fillers inside the quoted stretch.

#include "Model/JsonCoding.h"
#include "Model/Transcript.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::PhraseLocator {

struct Match {
    double start = 0;
    double end = 0;
    std::optional<std::string> speaker{};
    std::string text{}; // the words as transcribed, skipped fillers included

    bool operator==(const Match&) const = default;
    void encode(JsonWriter& out) const;
    static Match decode(const JsonReader& in);
};

// Every match in transcript order; with `near`, nearest start first (stable).
std::vector<Match> locate(const std::string& phrase, const Transcript& transcript,
                          std::optional<double> near = std::nullopt);

} // namespace vantrel::PhraseLocator
