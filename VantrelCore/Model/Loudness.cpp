/*
 * Builds and queries a loudness track of one signed byte per hop. Energies are rounded into bytes,
 * spans become hop index ranges, and a span is called quiet by comparing its lowest level with a
 * loud reference taken from a window 3 s wider on each side. The first and last quiet hops become
 * times at hop centres, and the track travels as base64 of its raw bytes.
 */
#include "Model/Loudness.h"

#include "Support/Base64.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
// The hop range of [start, end): floor of the start, ceiling of the end,
// limited to the track and never reversed.
std::pair<size_t, size_t> hopRange(double start, double end, size_t count) {
    const double lo = std::max(std::floor(start / Loudness::hop), 0.0);
    double hi = std::min(double(count), std::ceil(end / Loudness::hop));
    // A start past the end of the track, or a NaN start, gives an empty range at the end; a span
    // from 2.0 s to 2.034 s gives hops 200 up to 204, the end rounded up from 203.4.
    if (!(lo <= double(count))) return {count, count};
    // A reversed span is collapsed to an empty range at lo, so hi - lo can never wrap around.
    if (!(hi >= lo)) hi = lo;
    return {size_t(lo), size_t(hi)};
}
} // namespace

Loudness Loudness::fromEnergy(const std::vector<float>& energy) {
    Loudness result;
    result.db.reserve(energy.size());
    for (float level : energy) {
        const double rounded = std::round(double(level));
        std::int8_t value = 0;
        if (rounded < -127)
            value = -127;
        else if (rounded < 0)
            value = std::int8_t(rounded);
        result.db.push_back(value); // NaN and levels at or above 0 become 0
    }
    return result;
}

std::vector<size_t> Loudness::quietHops(const TimeSpan& span) const {
    const auto [lo, hi] = hopRange(span.start, span.end, db.size());
    // Fewer than two hops give no answer.
    if (hi < lo + 2) return {};
    const auto [wideLo, wideHi] = hopRange(span.start - 3, span.end + 3, db.size());
    std::vector<std::int8_t> around(db.begin() + std::ptrdiff_t(wideLo), db.begin() + std::ptrdiff_t(wideHi));
    // k is the 90th-percentile index of the widened window; a window of 601 hops gives k = 540.
    const size_t k = size_t(std::floor(double(around.size() - 1) * 0.9));
    std::nth_element(around.begin(), around.begin() + std::ptrdiff_t(k), around.end());
    const int reference = around[k];
    const int floor = *std::min_element(db.begin() + std::ptrdiff_t(lo), db.begin() + std::ptrdiff_t(hi));
    // The floor has to lie at least 10 dB under the reference: with a reference of -20, a floor of
    // -29 gives no quiet hops, and a floor of -30 does.
    if (reference - 10 < floor) return {};
    std::vector<size_t> quiet;
    for (size_t i = lo; i < hi; ++i)
        if (db[i] <= floor + 6) quiet.push_back(i);
    return quiet;
}

std::optional<double> Loudness::firstQuiet(const TimeSpan& span) const {
    const auto quiet = quietHops(span);
    if (quiet.empty()) return std::nullopt;
    // Indices count from the start of the track, so hop 12 gives 0.125 s.
    return (double(quiet.front()) + 0.5) * hop;
}

std::optional<double> Loudness::lastQuiet(const TimeSpan& span) const {
    const auto quiet = quietHops(span);
    if (quiet.empty()) return std::nullopt;
    return (double(quiet.back()) + 0.5) * hop;
}

std::string Loudness::base64() const {
    return Base64::encode(std::vector<std::uint8_t>(db.begin(), db.end()));
}

Loudness Loudness::fromBase64(std::string_view text) {
    Loudness result;
    // Each decoded byte is kept as its signed counterpart, undoing the unsigned copy made in
    // base64().
    if (auto bytes = Base64::decode(text)) result.db.assign(bytes->begin(), bytes->end());
    return result;
}

} // namespace vantrel
