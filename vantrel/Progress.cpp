/*
 * Writes throttled progress lines. Each fraction is sanitised, rounded to thousandths and printed
 * under a mutex unless it repeats the previous line.
 */
#include "Progress.h"

#include "Support/NumberText.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace vantrel::engine {

void ProgressReporter::report(double fraction, std::string_view phase) {
    // NaN or infinity would survive clamp, so they become 0 first.
    if (!std::isfinite(fraction)) fraction = 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Rounding to permille means, for example, 0.12345 becomes 123 and prints "0.123".
    const long permille = std::lround(fraction * 1000);
    std::lock_guard lock(mutex_);
    // Comparing the rounded value keeps tiny changes within one phase from printing duplicate
    // lines.
    if (permille == lastPermille_ && phase == lastPhase_) return;
    lastPermille_ = permille;
    lastPhase_ = phase;
    err_ << "progress " << formatFixed(double(permille) / 1000, 3) << ' ' << phase << std::endl;
}

} // namespace vantrel::engine
