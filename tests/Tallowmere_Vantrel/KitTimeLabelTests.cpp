// Clock labels for durations and short British day labels.

#include "TimeLabels.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

using namespace vantrel;

// Seconds are rounded half away from zero before splitting, so 59.5 becomes 60 and reads 1:00, and
// 3599.5 becomes 3600 and gains an hour field. Negative, NaN and infinite inputs all read 0:00.
TEST(KitTimeLabels, DurationsRoundHalfAwayFromZero) {
    struct Case {
        double seconds;
        const char* label;
    };
    const Case cases[] = {
        {0, "0:00"},          {5, "0:05"},          {59.4, "0:59"},       {59.5, "1:00"},
        {65, "1:05"},         {600, "10:00"},       {3599.4, "59:59"},    {3599.5, "1:00:00"},
        {3661, "1:01:01"},    {36000, "10:00:00"},  {0.49, "0:00"},       {-3, "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(durationLabel(c.seconds), QString::fromLatin1(c.label)) << c.seconds;
}

TEST(KitTimeLabels, DurationDigitsIgnoreTheUserLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(durationLabel(3661), "1:01:01");
    // An EXPECT failure does not leave the test, so this restore still runs for later tests.
    QLocale::setDefault(before);
}

TEST(KitTimeLabels, DayMonthIsBritishShortFormInLocalTime) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // the user's locale does not matter
    // Month abbreviations are English whatever the default locale, and the day has no leading
    // zero.
    EXPECT_EQ(dayMonthLabel(QDateTime(QDate(2026, 3, 5), QTime(12, 0))), "5 Mar");
    EXPECT_EQ(dayMonthLabel(QDateTime(QDate(2026, 12, 25), QTime(9, 30))), "25 Dec");
    EXPECT_EQ(britishLabel(QDateTime(QDate(2026, 1, 7), QTime(8, 0)), QStringLiteral("d MMMM yyyy")),
              "7 January 2026");
    // An instant is shown on the day it has in the local time zone.
    const QDateTime instant(QDate(2026, 3, 5), QTime(23, 59), Qt::UTC);
    EXPECT_EQ(dayMonthLabel(instant), britishLabel(instant.toLocalTime(), QStringLiteral("d MMM")));
    QLocale::setDefault(before);
}
