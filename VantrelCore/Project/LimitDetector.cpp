#include "Project/LimitDetector.h"

#include <unicode/calendar.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::LimitDetector {

namespace {

constexpr std::array<const char*, 6> phrases{"usage limit", "limit reached", "hit your limit",
                                             "rate limit", "session limit", "weekly limit"};

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The leftmost match of `pattern` in `text`, if any.
std::optional<icu::UnicodeString> firstMatch(const char* pattern, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(pattern), text, 0, status);
    if (U_FAILURE(status) || !matcher.find(status) || U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString matched = matcher.group(status);
    if (U_FAILURE(status)) return std::nullopt;
    return matched;
}

// A number written in ASCII digits (with an optional fraction); none for
// anything else, such as digits of another script.
std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '.') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// No limit lasts longer than this; a later reset read from a message is
// taken as this far away. It also keeps every instant far from the clock's
// range (nanoseconds overflow in the year 2262).
constexpr std::chrono::seconds longestWait{366 * 86400};

double secondsSinceEpoch(Instant instant) { return std::chrono::duration<double>(instant.time_since_epoch()).count(); }

// `seconds` after `base`, but never later than the longest wait after `now`.
Instant plusSeconds(Instant base, double seconds, Instant now) {
    const Instant latest = now + longestWait;
    if (!(secondsSinceEpoch(base) + seconds < secondsSinceEpoch(latest))) return latest;
    return base + std::chrono::duration_cast<Instant::duration>(std::chrono::duration<double>(seconds));
}

std::optional<Instant> epochAfterBar(const icu::UnicodeString& text, Instant now) {
    const auto matched = firstMatch("\\|(\\d{10})", text);
    if (!matched) return std::nullopt;
    const auto seconds = number(utf8(icu::UnicodeString(*matched, 1)));
    if (!seconds) return std::nullopt;
    return plusSeconds(Instant{}, *seconds, now);
}

std::optional<Instant> relativeDelay(const icu::UnicodeString& lowered, Instant now) {
    const auto matched = firstMatch("in (\\d+) (minute|hour|day)s?", lowered);
    if (!matched) return std::nullopt;
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : utf8(*matched) + " ") {
        if (c == ' ') {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (pieces.size() < 3) return std::nullopt;
    const auto count = number(pieces[1]);
    if (!count) return std::nullopt;
    double unit = 86400;
    if (pieces[2].find("minute") != std::string::npos)
        unit = 60;
    else if (pieces[2].find("hour") != std::string::npos)
        unit = 3600;
    return plusSeconds(now, *count * unit, now);
}

// Runs of decimal digits in the matched text, each read as a whole number;
// runs that do not read (other scripts' digits) are skipped.
std::vector<long long> wholeNumbers(const icu::UnicodeString& text) {
    std::vector<long long> numbers;
    icu::UnicodeString run;
    auto flush = [&] {
        if (run.isEmpty()) return;
        const std::string digits = utf8(run);
        run.remove();
        long long value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error == std::errc() && end == digits.data() + digits.size()) numbers.push_back(value);
    };
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (u_isdigit(c))
            run.append(c);
        else
            flush();
    }
    flush();
    return numbers;
}

std::optional<Instant> clockTime(const icu::UnicodeString& matched, Instant now, const icu::Calendar* calendar) {
    if (!calendar) return std::nullopt;
    const auto numbers = wholeNumbers(matched);
    if (numbers.empty()) return std::nullopt;
    long long hour = numbers[0];
    const long long minute = numbers.size() > 1 ? numbers[1] : 0;
    if (matched.endsWith(icu::UnicodeString(u"pm")) && hour < 12) hour += 12;
    if (matched.endsWith(icu::UnicodeString(u"am")) && hour == 12) hour = 0;

    std::unique_ptr<icu::Calendar> day(calendar->clone());
    if (!day) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const double nowMillis = double(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    day->setTime(nowMillis, status);
    const int32_t year = day->get(UCAL_YEAR, status);
    const int32_t era = day->get(UCAL_ERA, status);
    const int32_t month = day->get(UCAL_MONTH, status);
    const int32_t date = day->get(UCAL_DATE, status);
    if (U_FAILURE(status)) return std::nullopt;
    day->clear();
    day->set(UCAL_ERA, era);
    day->set(year, month, date, int32_t(hour), int32_t(minute), 0);
    const UDate composed = day->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    const Instant instant{std::chrono::duration_cast<Instant::duration>(std::chrono::duration<double, std::milli>(composed))};
    return instant > now ? instant : plusSeconds(instant, 86400, now);
}

std::optional<Limit> detectIn(std::string_view text, Instant now, const icu::Calendar* calendar) {
    const icu::UnicodeString original = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    icu::UnicodeString lowered(original);
    lowered.toLower(icu::Locale::getRoot());

    bool found = false;
    for (const char* phrase : phrases)
        if (lowered.indexOf(icu::UnicodeString::fromUTF8(phrase)) >= 0) {
            found = true;
            break;
        }
    if (!found) return std::nullopt;

    if (const auto epoch = epochAfterBar(original, now)) return Limit{epoch};
    if (const auto delay = relativeDelay(lowered, now)) return Limit{delay};
    const auto matched = firstMatch("resets?( at)? (\\d{1,2})(:(\\d{2}))? ?(am|pm)?", lowered);
    if (!matched) return Limit{};
    return Limit{clockTime(*matched, now, calendar)};
}

} // namespace

std::optional<Limit> detect(std::string_view text, Instant now, const icu::Calendar& calendar) {
    return detectIn(text, now, &calendar);
}

std::optional<Limit> detect(std::string_view text, Instant now) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) {
        status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), status));
    }
    return detectIn(text, now, U_SUCCESS(status) ? calendar.get() : nullptr);
}

} // namespace vantrel::LimitDetector
