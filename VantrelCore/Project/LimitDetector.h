#pragma once
// Recognises an agent tool's usage-limit message and, when the message names
// one, the instant at which the limit resets. A pure function of its arguments.

#include <chrono>
#include <optional>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace vantrel::LimitDetector {

using Instant = std::chrono::system_clock::time_point;

// A usage-limit message; `resetAt` is none when the message gives no reset
// time that can be worked out.
struct Limit {
    std::optional<Instant> resetAt;
    bool operator==(const Limit&) const = default;
};

// None when `text` is not a usage-limit message. A clock time ("resets 5pm")
// is read in `calendar` (its time zone) on the day of `now`, and moves to the
// next day when it is not later than `now`.
std::optional<Limit> detect(std::string_view text, Instant now, const icu::Calendar& calendar);

// The same with the user's current calendar and time zone.
std::optional<Limit> detect(std::string_view text, Instant now);

} // namespace vantrel::LimitDetector
