#pragma once
// A date told relative to now in words ("yesterday", "3 hours ago",
// "in 2 days"), with the named forms for a distance of one day, week,
// month or year.

#include <QDateTime>
#include <QString>

namespace vantrel {

QString relativeDateText(const QDateTime& date, const QDateTime& now);

} // namespace vantrel
