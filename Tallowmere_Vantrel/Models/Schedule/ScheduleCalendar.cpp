/*
 * Turns wall-clock times on local days into moments in the calendar's zone, taking clock changes
 * into account, and builds the week views and labels of the schedule tab. at is the core of it:
 * startOfDay, addDays and through them the week helpers all go through at. That way a time in a
 * gap moves forward and a repeated time takes its earlier occurrence. Wall times are handled as
 * milliseconds counted as if they were UTC, then converted by trying the zone offsets from a day
 * on either side.
 */
#include "Schedule/ScheduleCalendar.h"

#include <QRegularExpression>

#include <array>

namespace vantrel {

namespace {

constexpr qint64 msPerMinute = 60 * 1000;
constexpr qint64 msPerDay = 24 * 60 * msPerMinute;

// The zone's offset from UTC, in seconds, at the given UTC instant.
int offsetAt(const QTimeZone& zone, qint64 utcMs) {
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()));
}

// The earliest moment whose local time is `wallMs` (a wall time counted as if
// it were UTC), none when the clock skips it.
std::optional<qint64> earliestMoment(const QTimeZone& zone, qint64 wallMs) {
    std::optional<qint64> found;
    // The offsets a day before and a day after cover both sides of a clock change near the wall
    // time. A candidate counts only if the zone really uses that offset at the resulting instant.
    // In a fall-back's repeated hour both offsets match, and the smaller UTC instant wins; in a
    // spring-forward gap neither matches.
    const std::array<int, 2> offsets{offsetAt(zone, wallMs - msPerDay), offsetAt(zone, wallMs + msPerDay)};
    for (const int offset : offsets) {
        const qint64 utc = wallMs - qint64(offset) * 1000;
        if (offsetAt(zone, utc) == offset && (!found || utc < *found)) found = utc;
    }
    return found;
}

} // namespace

std::optional<QDateTime> ScheduleCalendar::at(const QDate& day, int hour, int minute, int second) const {
    // Seconds must be 0 to 59, so a leap second gives none.
    if (!day.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // The wall time as milliseconds counted as UTC, the form earliestMoment expects.
    const qint64 wall = QDateTime(day, QTime(hour, minute, second), QTimeZone::utc()).toMSecsSinceEpoch();
    // A skipped time: the first wall time after it that exists, minute by
    // minute (gaps are an hour or so, at most a day).
    for (qint64 step = 0; step <= 26 * 60; ++step) {
        // Later steps first drop the seconds, then add whole minutes: 02:30:45 in a gap tries
        // 02:31:00, then 02:32:00, and so on. The 26·60 steps reach more than a day ahead.
        const qint64 shifted = step == 0 ? wall : (wall / msPerMinute + step) * msPerMinute;
        if (const auto utc = earliestMoment(zone, shifted)) return QDateTime::fromMSecsSinceEpoch(*utc, zone);
    }
    return std::nullopt;
}

QDateTime ScheduleCalendar::startOfDay(const QDate& day) const {
    // When at finds no moment, this falls back to a QDateTime built directly at midnight in the
    // zone.
    return at(day, 0, 0).value_or(QDateTime(day, QTime(0, 0), zone));
}

QDate ScheduleCalendar::dayOf(const QDateTime& moment) const { return moment.toTimeZone(zone).date(); }

int ScheduleCalendar::hourOf(const QDateTime& moment) const { return moment.toTimeZone(zone).time().hour(); }

std::optional<QDateTime> ScheduleCalendar::addDays(const QDateTime& moment, int days) const {
    const QDateTime local = moment.toTimeZone(zone);
    const QTime time = local.time();
    // Adds days to the local date and rebuilds the same local time through at. A week across a
    // clock change therefore keeps its hour instead of drifting by fixed 24-hour spans.
    return at(local.date().addDays(days), time.hour(), time.minute(), time.second());
}

QDateTime ScheduleCalendar::startOfWeek(const QDateTime& moment) const {
    const QDate day = dayOf(moment);
    // The days back to the locale's first weekday; Thursday (4) with a Monday start (1) goes back
    // 3. The +7 keeps the remainder from going negative.
    const int back = (day.dayOfWeek() - int(firstDay()) + 7) % 7;
    return startOfDay(day.addDays(-back));
}

QDateTime initialWeekStart(const QDateTime& now, const ScheduleCalendar& calendar) {
    // Looks 86400 seconds ahead, so on a week's last day this lands in the next week; an invalid
    // start falls back to now.
    const QDateTime start = calendar.startOfWeek(now.addSecs(86400));
    return start.isValid() ? start : now;
}

std::vector<QDateTime> weekDays(const QDateTime& weekStart, const ScheduleCalendar& calendar) {
    std::vector<QDateTime> days;
    for (int i = 0; i < 7; ++i)
        if (const auto day = calendar.addDays(weekStart, i)) days.push_back(*day);
    return days;
}

QDateTime shiftedWeek(const QDateTime& weekStart, int weeks, const ScheduleCalendar& calendar) {
    return calendar.addDays(weekStart, 7 * weeks).value_or(weekStart);
}

QString dayMonthLabel(const QDateTime& moment, const ScheduleCalendar& calendar) {
    // Always British English whatever the calendar's locale, e.g. "3 Mar".
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(calendar.dayOf(moment), QStringLiteral("d MMM"));
}

QString weekLabel(const std::vector<QDateTime>& days, const ScheduleCalendar& calendar) {
    if (days.empty()) return {};
    return dayMonthLabel(days.front(), calendar) + QStringLiteral(" to ") + dayMonthLabel(days.back(), calendar);
}

QString weekdayLabel(const QDateTime& moment, const ScheduleCalendar& calendar) {
    return calendar.locale.toString(calendar.dayOf(moment), QStringLiteral("ddd"));
}

QString eventTimeLabel(const QDateTime& moment, const ScheduleCalendar& calendar) {
    const QString format = calendar.locale.timeFormat(QLocale::ShortFormat);
    // The short format counts as a twelve-hour clock when it has an a or A day-period marker.
    const bool twelveHour = format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    QString separator = QStringLiteral(":");
    // The separator is the character right after the hour letters, unless that is a minute letter.
    // "HH.mm" gives ".", "H:mm" gives ":", and with no hour letter at all the ":" default stays.
    const qsizetype hourAt = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (hourAt >= 0) {
        qsizetype after = hourAt;
        while (after < format.size() && (format[after] == QLatin1Char('h') || format[after] == QLatin1Char('H')))
            ++after;
        if (after < format.size() && format[after] != QLatin1Char('m')) separator = format[after];
    }
    const QTime time = moment.toTimeZone(calendar.zone).time();
    int hour = time.hour();
    // 0 and 12 both show as 12, so 00:05 reads "12:05" and 21:05 reads "09:05".
    if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1%2%3").arg(hour, 2, 10, QLatin1Char('0')).arg(separator).arg(time.minute(), 2, 10,
                                                                                          QLatin1Char('0'));
}

} // namespace vantrel
