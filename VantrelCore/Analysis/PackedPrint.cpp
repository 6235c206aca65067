/*
 * Packs a print as a bitmask marking every value whose bits are not all zero, plus those values in
 * order. Unpacking walks the mask and puts back +0 wherever a bit is clear.
 */
#include "Analysis/PackedPrint.h"

#include <bit>

namespace vantrel {

namespace {
constexpr std::size_t wordBits = 64;
}

PackedPrint::PackedPrint(const FeaturePrint& print) : count_(static_cast<std::uint32_t>(print.values.size())) {
    // One 64-bit word per 64 values, rounded up: 130 values take 3 words.
    nonZero_.assign((print.values.size() + wordBits - 1) / wordBits, 0);
    std::size_t kept = 0;
    for (float v : print.values)
        kept += std::bit_cast<std::uint32_t>(v) != 0;
    values_.reserve(kept);
    for (std::size_t i = 0; i < print.values.size(); ++i) {
        // Only +0 is left out: -0 and every other pattern come back as they were.
        if (std::bit_cast<std::uint32_t>(print.values[i]) == 0)
            continue;
        nonZero_[i / wordBits] |= std::uint64_t{1} << (i % wordBits);
        values_.push_back(print.values[i]);
    }
}

FeaturePrint PackedPrint::unpack() const {
    FeaturePrint print;
    print.values.assign(count_, 0.0f);
    std::size_t next = 0;
    for (std::size_t i = 0; i < count_; ++i)
        if (nonZero_[i / wordBits] >> (i % wordBits) & 1)
            print.values[i] = values_[next++];
    return print;
}

} // namespace vantrel
