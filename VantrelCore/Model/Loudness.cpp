#include "Model/Loudness.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The hop range of [start, end): floor of the start, ceiling of the end,
// limited to the track and never reversed.
std::pair<size_t, size_t> hopRange(double start, double end, size_t count) {
    const double lo = std::max(std::floor(start / Loudness::hop), 0.0);
    double hi = std::min(double(count), std::ceil(end / Loudness::hop));
    if (!(lo <= double(count))) return {count, count};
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
    if (hi < lo + 2) return {};
    const auto [wideLo, wideHi] = hopRange(span.start - 3, span.end + 3, db.size());
    std::vector<std::int8_t> around(db.begin() + std::ptrdiff_t(wideLo), db.begin() + std::ptrdiff_t(wideHi));
    const size_t k = size_t(std::floor(double(around.size() - 1) * 0.9));
    std::nth_element(around.begin(), around.begin() + std::ptrdiff_t(k), around.end());
    const int reference = around[k];
    const int floor = *std::min_element(db.begin() + std::ptrdiff_t(lo), db.begin() + std::ptrdiff_t(hi));
    if (reference - 10 < floor) return {};
    std::vector<size_t> quiet;
    for (size_t i = lo; i < hi; ++i)
        if (db[i] <= floor + 6) quiet.push_back(i);
    return quiet;
}

std::optional<double> Loudness::firstQuiet(const TimeSpan& span) const {
    const auto quiet = quietHops(span);
    if (quiet.empty()) return std::nullopt;
    return (double(quiet.front()) + 0.5) * hop;
}

std::optional<double> Loudness::lastQuiet(const TimeSpan& span) const {
    const auto quiet = quietHops(span);
    if (quiet.empty()) return std::nullopt;
    return (double(quiet.back()) + 0.5) * hop;
}

std::string Loudness::base64() const {
    std::string out;
    out.reserve((db.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < db.size(); i += 3) {
        const unsigned n = unsigned(std::uint8_t(db[i])) << 16 | unsigned(std::uint8_t(db[i + 1])) << 8 |
                           unsigned(std::uint8_t(db[i + 2]));
        out += alphabet[n >> 18];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    const size_t left = db.size() - i;
    if (left > 0) {
        unsigned n = unsigned(std::uint8_t(db[i])) << 16;
        if (left == 2) n |= unsigned(std::uint8_t(db[i + 1])) << 8;
        out += alphabet[n >> 18];
        out += alphabet[(n >> 12) & 63];
        out += left == 2 ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Loudness Loudness::fromBase64(std::string_view text) {
    Loudness result;
    if (text.size() % 4 != 0) return result;
    result.db.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int a = sextet(text[i]), b = sextet(text[i + 1]);
        int c = sextet(text[i + 2]), d = sextet(text[i + 3]);
        int bytes = 3;
        if (last && text[i + 3] == '=') {
            bytes = 2;
            d = 0;
            if (text[i + 2] == '=') {
                bytes = 1;
                c = 0;
            }
        }
        if (a < 0 || b < 0 || c < 0 || d < 0) return {};
        const unsigned n = unsigned(a) << 18 | unsigned(b) << 12 | unsigned(c) << 6 | unsigned(d);
        result.db.push_back(std::int8_t(std::uint8_t(n >> 16)));
        if (bytes > 1) result.db.push_back(std::int8_t(std::uint8_t(n >> 8)));
        if (bytes > 2) result.db.push_back(std::int8_t(std::uint8_t(n)));
    }
    return result;
}

} // namespace vantrel
