// The schedule tab's calendar arithmetic in chosen zones and locales: the
// week it opens on, moving by weeks, the week label, and wall-clock times
// that a daylight-saving change skips or repeats.

#include "Schedule/ScheduleCalendar.h"
#include "Schedule/ScheduleRules.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// A calendar for the given zone id and locale, so results don't depend on the machine running the
// tests.
ScheduleCalendar calendarIn(const char* zone, QLocale locale) {
    return {QTimeZone(QByteArray(zone)), locale};
}

const QLocale british(QLocale::English, QLocale::UnitedKingdom);
const QLocale american(QLocale::English, QLocale::UnitedStates);

// A wall-clock moment in the calendar's zone, at noon unless a time is given.
QDateTime local(const ScheduleCalendar& calendar, int y, int m, int d, int h = 12, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), calendar.zone);
}

// Formats in the calendar's zone, so a day that starts at 01:00 after a skipped midnight shows as
// 01:00.
QString weekItem(const QDateTime& moment, const ScheduleCalendar& calendar) {
    return moment.toTimeZone(calendar.zone).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

TEST(ScheduleWeek, OpensOnTheWeekHoldingTomorrowByTheLocalesFirstWeekday) {
    struct Case {
        const char* what;
        QLocale locale;
        QDate today;
        QString weekStart;
    };
    // The week holding tomorrow is chosen. On Sunday 9 March with Monday first, tomorrow is Monday
    // the 10th, a new week. On Saturday 8 March with Sunday first, tomorrow is Sunday the 9th,
    // which starts the next week.
    const std::vector<Case> cases = {
        {"Monday first, on Saturday", british, {2025, 3, 8}, "2025-03-03 00:00"},
        {"Monday first, on Sunday (the week's last day)", british, {2025, 3, 9}, "2025-03-10 00:00"},
        {"Monday first, on Monday", british, {2025, 3, 10}, "2025-03-10 00:00"},
        {"Sunday first, on Friday", american, {2025, 3, 7}, "2025-03-02 00:00"},
        {"Sunday first, on Saturday (the week's last day)", american, {2025, 3, 8}, "2025-03-09 00:00"},
    };
    for (const Case& c : cases) {
        const ScheduleCalendar calendar = calendarIn("Europe/London", c.locale);
        // The time of day is fixed at 15:45. Only the date and the locale's first weekday pick the
        // week.
        const QDateTime now(c.today, QTime(15, 45), calendar.zone);
        EXPECT_EQ(weekItem(initialWeekStart(now, calendar), calendar), c.weekStart) << c.what;
    }
}

TEST(ScheduleWeek, MovesByWeeksAndLabelsTheWeek) {
    const ScheduleCalendar calendar = calendarIn("Europe/London", british);
    // Tuesday 4 March 2025 opens on the week of Monday 3 March. Two steps back from the 10 March
    // week land on 24 February.
    QDateTime week = initialWeekStart(local(calendar, 2025, 3, 4), calendar);
    EXPECT_EQ(weekLabel(weekDays(week, calendar), calendar), "3 Mar to 9 Mar");
    week = shiftedWeek(week, 1, calendar);
    EXPECT_EQ(weekLabel(weekDays(week, calendar), calendar), "10 Mar to 16 Mar");
    week = shiftedWeek(shiftedWeek(week, -1, calendar), -1, calendar);
    EXPECT_EQ(weekLabel(weekDays(week, calendar), calendar), "24 Feb to 2 Mar");
}

TEST(ScheduleWeek, DaysKeepTheirMidnightAcrossADaylightSavingChange) {
    // London moves its clocks on Sunday 30 March 2025 at 01:00.
    const ScheduleCalendar london = calendarIn("Europe/London", british);
    const QDateTime week = initialWeekStart(local(london, 2025, 3, 25), london);
    const auto days = weekDays(week, london);
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(weekItem(days.back(), london), "2025-03-30 00:00");
    EXPECT_EQ(weekItem(shiftedWeek(week, 1, london), london), "2025-03-31 00:00");
    // The last day's midnight is 30 March 00:00 GMT and the next week starts at 31 March 00:00
    // BST, so the gap is one hour short of a day.
    EXPECT_EQ(days.back().secsTo(shiftedWeek(week, 1, london)), 23 * 3600);

    // Santiago skips its midnight: Sunday 8 September 2024 starts at 01:00.
    const ScheduleCalendar santiago = calendarIn("America/Santiago", british);
    const QDateTime chileWeek = initialWeekStart(local(santiago, 2024, 9, 4), santiago);
    const auto chileDays = weekDays(chileWeek, santiago);
    ASSERT_EQ(chileDays.size(), 7u);
    EXPECT_EQ(weekItem(chileDays.front(), santiago), "2024-09-02 00:00");
    // That Sunday has no 00:00 in Santiago, so its start is the first moment that exists, 01:00.
    EXPECT_EQ(weekItem(chileDays.back(), santiago), "2024-09-08 01:00");
    EXPECT_EQ(weekItem(shiftedWeek(chileWeek, 1, santiago), santiago), "2024-09-09 00:00");
}

TEST(ScheduleWeek, PlacesTimeTextsOnTheDayMovingOutOfGapsAndTakingTheFirstOfRepeats) {
    const ScheduleCalendar london = calendarIn("Europe/London", british);
    struct Case {
        QDate day;
        QString time;
        QString utc; // what the post's moment is, in UTC
    };
    // In early March London is on GMT, so local and UTC times match. The expected results show
    // these rules: a bare hour gets :30 minutes, empty or unreadable text gives 09:30, and an
    // out-of-range hour or minute gives the day's midnight.
    const std::vector<Case> cases = {
        {{2025, 3, 4}, "09:00", "2025-03-04T09:00:00Z"},
        {{2025, 3, 4}, "18:30:00", "2025-03-04T18:30:00Z"},
        {{2025, 3, 4}, "7", "2025-03-04T07:30:00Z"},
        {{2025, 3, 4}, "14", "2025-03-04T14:30:00Z"},
        {{2025, 3, 4}, "", "2025-03-04T09:30:00Z"},
        {{2025, 3, 4}, "soon", "2025-03-04T09:30:00Z"},
        {{2025, 3, 4}, "2:00 PM", "2025-03-04T02:30:00Z"},
        {{2025, 3, 4}, "::18::05", "2025-03-04T18:05:00Z"},
        // Out of range: the day itself (its midnight).
        {{2025, 3, 4}, "25:00", "2025-03-04T00:00:00Z"},
        {{2025, 3, 4}, "10:75", "2025-03-04T00:00:00Z"},
        // 01:30 doesn't exist on 30 March: the clock jumps from 01:00 to 02:00 BST.
        {{2025, 3, 30}, "01:30", "2025-03-30T01:00:00Z"},
        {{2025, 3, 30}, "03:00", "2025-03-30T02:00:00Z"},
        // A drop on the 01 row that day.
        {{2025, 3, 30}, dropTime(1), "2025-03-30T01:00:00Z"},
        // 01:30 happens twice on 26 October: the first, still in summer time.
        {{2025, 10, 26}, "01:30", "2025-10-26T00:30:00Z"},
    };
    // Each time is placed on the London start of its day, and the result is compared in UTC.
    for (const Case& c : cases) {
        const QDateTime day = london.startOfDay(c.day);
        EXPECT_EQ(placeTime(day, c.time, london).toUTC().toString(Qt::ISODate), c.utc)
            << c.day.toString(Qt::ISODate).toStdString() << " " << c.time.toStdString();
    }
}

TEST(ScheduleWeek, PlanTimesMustBeHoursAndMinutes) {
    // Only H:mm or HH:mm with hours 0 to 23 and two-digit minutes pass. A bare hour, seconds,
    // "PM", "24:00" and a one-digit minute are all refused.
    const std::vector<std::pair<QString, bool>> cases = {
        {"18:30", true}, {"09:00", true}, {"9:05", true},   {"23:59", true}, {"24:00", false},
        {"18", false},   {"2:00 PM", false}, {"18:30:00", false}, {"", false},  {"18:5", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(isPlanTime(text), ok) << text.toStdString();
}

TEST(ScheduleWeek, EventTimesFollowTheLocalesClockWithoutDayPeriod) {
    // Both calendars use London, so only the locale's clock style changes the label.
    const ScheduleCalendar british24 = calendarIn("Europe/London", british);
    const ScheduleCalendar american12 = calendarIn("Europe/London", american);
    const QDateTime evening = local(british24, 2025, 3, 4, 21, 5);
    EXPECT_EQ(eventTimeLabel(evening, british24), "21:05");
    // The American locale uses a 12-hour clock with no AM or PM, so 21:05 shows as 09:05 and 00:15
    // as 12:15.
    EXPECT_EQ(eventTimeLabel(evening, american12), "09:05");
    EXPECT_EQ(eventTimeLabel(local(british24, 2025, 3, 4, 0, 15), american12), "12:15");
}
