/*
 * Measures how unlike two feature prints are by Euclidean distance, and converts prints to and
 * from bytes: a four-byte tag, a count word, then one word per float. putWord and getWord fix
 * little-endian order byte by byte, so the stored form does not depend on the machine.
 */
#include "Analysis/FeaturePrint.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vantrel {

namespace {
constexpr char magic[4] = {'V', 'F', 'P', '1'};
// Largest count unarchivePrint accepts: 65,536 floats, a stored form of 8 + 262,144 bytes.
constexpr std::size_t maxValues = 1 << 16;

void putWord(Bytes& out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

// Reads bytes at through at + 3 with no bounds check; callers check the size first.
std::uint32_t getWord(const Bytes& in, std::size_t at) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    return word;
}
} // namespace

double printDistance(const FeaturePrint& a, const FeaturePrint& b) {
    const double infinity = std::numeric_limits<double>::infinity();
    if (a.values.empty() || a.values.size() != b.values.size())
        return infinity;
    double sum = 0;
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const double d = static_cast<double>(a.values[i]) - static_cast<double>(b.values[i]);
        sum += d * d;
    }
    const double distance = std::sqrt(sum);
    // A NaN value or an overflowing sum gives a non-finite result, reported as infinity like an
    // incomparable pair.
    return std::isfinite(distance) ? distance : infinity;
}

Bytes archivePrint(const FeaturePrint& print) {
    Bytes out(magic, magic + 4);
    putWord(out, static_cast<std::uint32_t>(print.values.size()));
    for (float v : print.values)
        putWord(out, std::bit_cast<std::uint32_t>(v));
    return out;
}

std::optional<FeaturePrint> unarchivePrint(const Bytes& bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), magic, 4) != 0)
        return std::nullopt;
    const std::size_t count = getWord(bytes, 4);
    // For example, count 3 needs exactly 8 + 12 = 20 bytes; trailing extra bytes are refused too.
    if (count == 0 || count > maxValues || bytes.size() != 8 + 4 * count)
        return std::nullopt;
    FeaturePrint print;
    print.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        print.values.push_back(std::bit_cast<float>(getWord(bytes, 8 + 4 * i)));
    return print;
}

} // namespace vantrel
