/*
 * Formats durations as clock text, and dates in British English for display; it keeps no state.
 */
#include "TimeLabels.h"

#include <QLocale>
#include <cmath>

namespace vantrel {

QString durationLabel(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const long long s = std::llround(seconds);
    auto two = [](long long v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    // Example: 3599.6 rounds to 3600 and takes the hour branch, giving "1:00:00"; 75 gives "1:15".
    if (s < 3600) return QString::number(s / 60) + u':' + two(s % 60);
    return QString::number(s / 3600) + u':' + two((s % 3600) / 60) + u':' + two(s % 60);
}

QString britishLabel(const QDateTime& date, const QString& pattern) {
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    return british.toString(date.toLocalTime(), pattern);
}

QString dayMonthLabel(const QDateTime& date) { return britishLabel(date, QStringLiteral("d MMM")); }

} // namespace vantrel
