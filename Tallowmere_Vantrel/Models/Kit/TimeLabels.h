#pragma once
// The application-wide time and day labels.

#include <QDateTime>
#include <QString>

namespace vantrel {

// "m:ss" below an hour, "h:mm:ss" from an hour; seconds rounded half away
// from zero; ASCII digits whatever the locale. Negative and non-finite
// values show as "0:00".
QString durationLabel(double seconds);

// The date in British English with a date pattern, in the local time zone.
QString britishLabel(const QDateTime& date, const QString& pattern);

// "5 Mar": day without a leading zero and the short month name.
QString dayMonthLabel(const QDateTime& date);

} // namespace vantrel
