/*
 * Puts the distance between a date and now into English words. Both times are moved to local time
 * and ordered so that from is never after to. The seconds between them choose seconds, minutes or
 * hours below one day; from one day on, whole calendar months decide years and months before weeks
 * and days. past decides between "… ago" and "in …", and named turns a count of one into forms
 * such as "yesterday" or "next year".
 */
#include "Library/RelativeDate.h"

#include <cstdint>

namespace vantrel {
namespace {

// Whole calendar months from `from` to `to` (from <= to), in local time.
int wholeMonths(const QDateTime& from, const QDateTime& to) {
    // Example: from 31 Jan to 1 Mar gives 2, but 31 Jan plus two months is 31 Mar, which is after
    // 1 Mar, so the result drops to 1.
    int months = (to.date().year() - from.date().year()) * 12 + (to.date().month() - from.date().month());
    if (months > 0 && from.addMonths(months) > to) --months;
    return months;
}

// The unit gets an "s" unless the count is 1: "1 hour", "3 hours".
QString counted(std::int64_t count, const char* unit) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(unit) +
           (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString relativeDateText(const QDateTime& date, const QDateTime& now) {
    if (!date.isValid() || !now.isValid()) return {};
    // Equal times count as past, but the one-second test below turns them into "now".
    const bool past = date <= now;
    const QDateTime from = past ? date.toLocalTime() : now.toLocalTime();
    const QDateTime to = past ? now.toLocalTime() : date.toLocalTime();
    const std::int64_t seconds = from.secsTo(to);

    auto phrase = [past](const QString& amount) {
        return past ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
    };
    auto named = [past](std::int64_t count, const char* unit, const char* last, const char* next) {
        if (count == 1) return QString::fromLatin1(past ? last : next);
        const QString amount = counted(count, unit);
        return past ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
    };

    // secsTo counts whole seconds, so times less than a second apart read "now".
    if (seconds < 1) return QStringLiteral("now");
    // Below one day there are no named forms: "1 hour ago", never "last hour".
    if (seconds < 60) return phrase(counted(seconds, "second"));
    if (seconds < 3600) return phrase(counted(seconds / 60, "minute"));
    if (seconds < 86400) return phrase(counted(seconds / 3600, "hour"));
    const std::int64_t days = seconds / 86400;
    const int months = wholeMonths(from, to);
    // Examples: 25 hours apart gives 1 day, so "yesterday" or "tomorrow"; 20 days gives "2 weeks
    // ago"; 14 whole months gives 1 year, so "last year".
    if (months >= 12) return named(months / 12, "year", "last year", "next year");
    if (months >= 1) return named(months, "month", "last month", "next month");
    if (days >= 7) return named(days / 7, "week", "last week", "next week");
    return named(days, "day", "yesterday", "tomorrow");
}

} // namespace vantrel
