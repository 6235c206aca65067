#include "Project/LimitDetector.h"

#include <gtest/gtest.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

using namespace vantrel;
using LimitDetector::Instant;
using std::chrono::seconds;

namespace {
// 2026-03-10 16:00:00 in Berlin (UTC+1 in March before the change).
const Instant fourPmBerlin = Instant{seconds(1773154800)};

std::unique_ptr<icu::Calendar> berlin() {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone("Europe/Berlin"), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

Instant at(Instant base, long long offset) { return base + seconds(offset); }

struct LimitCase {
    const char* text;
    Instant now;
    std::optional<LimitDetector::Limit> expected;
};
} // namespace

TEST(LimitDetector, Table) {
    const auto calendar = berlin();
    const Instant sixPm = at(fourPmBerlin, 2 * 3600);
    const Instant midnightAfter = at(fourPmBerlin, 8 * 3600);
    const Instant noon = at(fourPmBerlin, -4 * 3600);
    using L = LimitDetector::Limit;
    const LimitCase cases[] = {
        // Not limit messages, even with reset forms.
        {"All done, clips written. Resets 5pm", fourPmBerlin, std::nullopt},
        {"see |1773158400 for details", fourPmBerlin, std::nullopt},
        // Phrases in any case; no reset form.
        {"USAGE LIMIT", fourPmBerlin, L{}},
        {"Rate Limit exceeded", fourPmBerlin, L{}},
        {"You've hit your limit", fourPmBerlin, L{}},
        {"weekly limit", fourPmBerlin, L{}},
        // Epoch after a bar wins, and takes the first ten of longer runs.
        {"Claude usage limit reached|1773158400 resets 5pm in 3 hours", fourPmBerlin, L{Instant{seconds(1773158400)}}},
        {"limit reached|17731584009", fourPmBerlin, L{Instant{seconds(1773158400)}}},
        // Relative delays.
        {"Rate limit: try again in 5 minutes", fourPmBerlin, L{at(fourPmBerlin, 300)}},
        {"session limit, in 2 days", fourPmBerlin, L{at(fourPmBerlin, 172800)}},
        {"usage limit in 1 hour", fourPmBerlin, L{at(fourPmBerlin, 3600)}},
        {"usage limit in 3 hours", fourPmBerlin, L{at(fourPmBerlin, 10800)}},
        {"usage limit resets in 2 hours", fourPmBerlin, L{at(fourPmBerlin, 7200)}},
        {"usage limit within 10 minutes", fourPmBerlin, L{at(fourPmBerlin, 600)}},
        {"usage limit in 3 weeks", fourPmBerlin, L{}},
        // Clock times in the calendar's zone.
        {"usage limit resets 5pm", fourPmBerlin, L{at(fourPmBerlin, 3600)}},
        {"usage limit resets 5pm", sixPm, L{at(fourPmBerlin, 3600 + 86400)}},
        {"usage limit resets 12am", fourPmBerlin, L{midnightAfter}},
        {"usage limit resets 12pm", noon, L{at(noon, 86400)}},
        {"usage limit, reset at 9:30", fourPmBerlin, L{at(fourPmBerlin, -6 * 3600 - 1800 + 86400)}},
        {"usage limit resets at 11:45 pm", fourPmBerlin, L{at(fourPmBerlin, 7 * 3600 + 2700)}},
        {"usage limit resets 19", fourPmBerlin, L{at(fourPmBerlin, 3 * 3600)}},
        {"usage limit resets 7", fourPmBerlin, L{at(fourPmBerlin, -9 * 3600 + 86400)}},
        {"usage limit presets 5", fourPmBerlin, L{at(fourPmBerlin, -11 * 3600 + 86400)}},
        // Far-future resets are taken as a year and a day away, never as an
        // instant that overflows into the past.
        {"usage limit reached|9999999999", fourPmBerlin, L{at(fourPmBerlin, 366 * 86400)}},
        {"usage limit in 99999999999999999999 days", fourPmBerlin, L{at(fourPmBerlin, 366 * 86400)}},
        {"usage limit in 9000000000 minutes", fourPmBerlin, L{at(fourPmBerlin, 366 * 86400)}},
        {"usage limit in 300 days", fourPmBerlin, L{at(fourPmBerlin, 300 * 86400)}},
        // Digits of another script match the pattern but are no number.
        {"usage limit resets \xD9\xA3pm", fourPmBerlin, L{}},
    };
    for (const auto& c : cases) {
        const auto result = LimitDetector::detect(c.text, c.now, *calendar);
        EXPECT_EQ(result, c.expected) << c.text;
    }
}

TEST(LimitDetector, ClockTimeFollowsTheCalendarsZone) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar utc(icu::TimeZone::createTimeZone("UTC"), status);
    // 16:00 in Berlin is 15:00 UTC: "resets 5pm" is two hours away there.
    const auto result = LimitDetector::detect("usage limit resets 5pm", fourPmBerlin, utc);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->resetAt, at(fourPmBerlin, 7200));
}
