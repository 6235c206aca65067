#pragma once
// The loudness track of a source: one whole-dB level (−127…0) per 10 ms hop.
// Stored in transcript.json as one base64 string of the signed bytes.

#include "Model/JsonCoding.h"
#include "Model/TimeSpan.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {

struct Loudness {
    static constexpr double hop = 0.01;

    std::vector<std::int8_t> db;

    bool operator==(const Loudness&) const = default;

    // Levels in dB rounded (halves away from zero) and clamped to −127…0.
    static Loudness fromEnergy(const std::vector<float>& energy);

    // The hops of a span at most 6 dB above its floor, when the span drops at
    // least 10 dB under the loud level (90th percentile) within 3 s around it.
    std::vector<size_t> quietHops(const TimeSpan& span) const;
    // The middle of the first or last quiet hop of a span, in seconds.
    std::optional<double> firstQuiet(const TimeSpan& span) const;
    std::optional<double> lastQuiet(const TimeSpan& span) const;

    // Standard base64 with padding; text that is not valid base64 gives an empty track.
    std::string base64() const;
    static Loudness fromBase64(std::string_view text);
};

template <>
struct JsonCoding<Loudness> {
    static constexpr std::string_view typeName() { return "String"; }
    static Loudness decode(const JsonReader& in) {
        if (!in.value().is_string()) in.failWrongType(typeName());
        return Loudness::fromBase64(in.value().get_ref<const std::string&>());
    }
    static void encode(JsonWriter& out, const Loudness& value) { out.value() = value.base64(); }
};

} // namespace vantrel
