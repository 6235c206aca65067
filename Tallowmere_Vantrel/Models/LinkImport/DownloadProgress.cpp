/*
 * Keeps the running byte counts of a download from the downloader's progress lines. apply reads
 * one "PROG" line and stores its expected and received bytes under that line's format id, in the
 * tally's two maps. It then reports done as the sum over all ids and total as the larger of the
 * summed sizes and done, so a video stream and a sound stream count as one download. Every number
 * passes through progressNumber, which accepts a piece only if the whole of it is a number.
 */
#include "LinkImport/DownloadProgress.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <numeric>

namespace vantrel {

namespace {
// Drops the fraction and saturates beyond ±9.2e18, which is just inside the int64 range, so the
// cast can never go out of range.
int64_t clampedWhole(double value) {
    const double truncated = std::trunc(value);
    if (truncated >= 9.2e18) return INT64_MAX;
    if (truncated <= -9.2e18) return INT64_MIN;
    return int64_t(truncated);
}

int64_t sum(const std::map<QString, int64_t>& values) {
    int64_t total = 0;
    // Adding stops at INT64_MAX instead of wrapping round.
    for (const auto& [id, value] : values) total = value > 0 && total > INT64_MAX - value ? INT64_MAX : total + value;
    return total;
}
} // namespace

std::optional<double> progressNumber(const QString& piece) {
    const QByteArray bytes = piece.toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+') return std::nullopt;
    double value = 0;
    const auto [rest, error] = std::from_chars(begin, end, value);
    // Trailing text such as "12abc" leaves rest short of end and is refused, and an empty piece
    // gives none. from_chars does accept "nan" and "inf", which is why apply tests isfinite.
    if (error != std::errc() || rest != end || bytes.isEmpty()) return std::nullopt;
    return value;
}

std::optional<DownloadFigures> DownloadTally::apply(const QString& line) {
    // Any other downloader output returns none and leaves the tally unchanged.
    if (!line.startsWith(QLatin1String("PROG "))) return std::nullopt;
    const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Blank runs are skipped, so a line needs the six pieces PROG, id, done, total, estimate and
    // speed.
    if (pieces.size() < 6) return std::nullopt;
    const QString& id = pieces[1];
    // The exact total is preferred and the estimate is used when it reads "NA"; only a finite
    // positive size replaces the stored one, so an "NA" line keeps the earlier size.
    std::optional<double> expected = progressNumber(pieces[3]);
    if (!expected) expected = progressNumber(pieces[4]);
    if (expected && std::isfinite(*expected) && *expected > 0) sizes[id] = clampedWhole(*expected);
    const std::optional<double> got = progressNumber(pieces[2]);
    // Each line carries the cumulative bytes for its id, so the value replaces the old one; an
    // unreadable count sets that id back to 0.
    received[id] = got && std::isfinite(*got) ? clampedWhole(*got) : 0;

    DownloadFigures figures;
    figures.done = sum(received);
    // Example: video 100 of 300 and sound 50 with a size of 0 give done 150 and total 300; if done
    // had reached 350, total would be 350.
    figures.total = std::max(sum(sizes), figures.done);
    figures.speed = progressNumber(pieces[5]);
    return figures;
}

} // namespace vantrel
