#pragma once
// The calendar the schedule tab works in: the user's time zone, the locale's
// first weekday and its way of writing times. Every rule takes it as a value,
// so tests pick their own zone and locale.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace vantrel {

struct ScheduleCalendar {
    QTimeZone zone = QTimeZone::systemTimeZone();
    QLocale locale = QLocale::system();

    static ScheduleCalendar system() { return {}; }
    Qt::DayOfWeek firstDay() const { return locale.firstDayOfWeek(); }

    // The moment of a wall-clock time on a day. A time the clock skips moves
    // forward to the next time that exists; a time it passes twice is its
    // first occurrence. None when the hour or minute is out of range.
    std::optional<QDateTime> at(const QDate& day, int hour, int minute, int second = 0) const;
    // The first moment of the day (midnight, or the end of a gap over it).
    QDateTime startOfDay(const QDate& day) const;
    // The local calendar day and hour of a moment.
    QDate dayOf(const QDateTime& moment) const;
    int hourOf(const QDateTime& moment) const;
    // The same wall-clock time n days later (moved forward out of a gap).
    std::optional<QDateTime> addDays(const QDateTime& moment, int days) const;
    // The first moment of the calendar week that holds the moment.
    QDateTime startOfWeek(const QDateTime& moment) const;
};

// The week the tab opens on: the one holding the moment a day after now, so
// on a week's last day it is the next week.
QDateTime initialWeekStart(const QDateTime& now, const ScheduleCalendar& calendar);
// weekStart plus 0 to 6 days, leaving out a day that can't be formed.
std::vector<QDateTime> weekDays(const QDateTime& weekStart, const ScheduleCalendar& calendar);
// weekStart moved by 7·n days; unchanged when that can't be formed.
QDateTime shiftedWeek(const QDateTime& weekStart, int weeks, const ScheduleCalendar& calendar);

// "3 Mar to 9 Mar" (British English day and month).
QString weekLabel(const std::vector<QDateTime>& days, const ScheduleCalendar& calendar);
QString dayMonthLabel(const QDateTime& moment, const ScheduleCalendar& calendar);
// The locale's abbreviated weekday, "Mon".
QString weekdayLabel(const QDateTime& moment, const ScheduleCalendar& calendar);
// The hour in two digits of the locale's clock without a day-period marker,
// the locale's separator, then the minutes: "21:05", or "09:05" for 21:05 on
// a 12-hour clock.
QString eventTimeLabel(const QDateTime& moment, const ScheduleCalendar& calendar);

} // namespace vantrel
