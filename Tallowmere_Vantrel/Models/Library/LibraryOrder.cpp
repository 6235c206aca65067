/*
 * Decides which library rows are shown and in what order, and builds the subtitle and no-match
 * texts. visibleEpisodes first keeps the rows whose lowercased title contains the blank-trimmed,
 * lowercased search. It then sorts that copy by update time, or by title with a locale collator in
 * numeric, case-insensitive mode. The sort list also gives the menu order, and each sort's case
 * name is the key that librarySortFromName maps back.
 */
#include "Library/LibraryOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstdint>

namespace vantrel {
namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Line breaks are not blanks here: only spaces and tabs go.
QString trimBlanks(const QString& text) {
    // Walks in from both ends past spaces and tabs; an all-blank text gives an empty string.
    qsizetype start = 0, end = text.size();
    while (start < end && isBlank(text[start])) ++start;
    while (end > start && isBlank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

QCollator titleCollator() {
    // The C locale's collator ignores the numeric mode; English orders the
    // way a file browser does when no language is set.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    // Example: in numeric mode "Episode 9" sorts before "Episode 10", where a plain character
    // comparison would put it after.
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

const std::vector<LibrarySort>& allLibrarySorts() {
    // A function-local static, built on the first call and then shared by reference.
    static const std::vector<LibrarySort> sorts{LibrarySort::newest, LibrarySort::oldest, LibrarySort::title};
    return sorts;
}

QString label(LibrarySort sort) {
    switch (sort) {
    case LibrarySort::newest: return QStringLiteral("Newest first");
    case LibrarySort::oldest: return QStringLiteral("Oldest first");
    case LibrarySort::title: return QStringLiteral("Title");
    }
    return {};
}

QString caseName(LibrarySort sort) {
    switch (sort) {
    case LibrarySort::newest: return QStringLiteral("newest");
    case LibrarySort::oldest: return QStringLiteral("oldest");
    case LibrarySort::title: return QStringLiteral("title");
    }
    return {};
}

std::optional<LibrarySort> librarySortFromName(const QString& name) {
    for (const LibrarySort sort : allLibrarySorts())
        if (caseName(sort) == name) return sort;
    return std::nullopt;
}

std::vector<EpisodeSummary> filterEpisodes(const std::vector<EpisodeSummary>& rows, const QString& search) {
    const QString query = trimBlanks(search).toLower();
    // An empty trimmed query returns a copy of every row.
    if (query.isEmpty()) return rows;
    std::vector<EpisodeSummary> kept;
    for (const EpisodeSummary& row : rows)
        if (row.title.toLower().contains(query)) kept.push_back(row);
    return kept;
}

void sortEpisodes(std::vector<EpisodeSummary>& rows, LibrarySort sort) {
    switch (sort) {
    case LibrarySort::newest:
        std::stable_sort(rows.begin(), rows.end(),
                         [](const EpisodeSummary& a, const EpisodeSummary& b) { return a.updatedAt > b.updatedAt; });
        return;
    case LibrarySort::oldest:
        std::stable_sort(rows.begin(), rows.end(),
                         [](const EpisodeSummary& a, const EpisodeSummary& b) { return a.updatedAt < b.updatedAt; });
        return;
    case LibrarySort::title: {
        // The collator is built once per sort and captured by reference in the comparator.
        const QCollator collator = titleCollator();
        std::stable_sort(rows.begin(), rows.end(), [&](const EpisodeSummary& a, const EpisodeSummary& b) {
            // Titles that the collator finds equal keep their filtered order.
            return collator.compare(a.title, b.title) < 0;
        });
        return;
    }
    }
}

std::vector<EpisodeSummary> visibleEpisodes(const std::vector<EpisodeSummary>& rows, const QString& search,
                                            LibrarySort sort) {
    auto shown = filterEpisodes(rows, search);
    sortEpisodes(shown, sort);
    return shown;
}

QString libraryCountText(const std::vector<EpisodeSummary>& rows) {
    std::int64_t total = 0;
    // Sums the disk bytes of every row passed in; LibraryState passes the full episode list, not
    // the filtered one.
    for (const EpisodeSummary& row : rows) total += row.bytesOnDisk;
    const auto count = static_cast<qsizetype>(rows.size());
    // Example: one row of 1,500,000 bytes reads "1 episode · 1.5 MB on this computer".
    return QString::number(count) + QStringLiteral(" episode") + (count == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" \u00B7 ") + byteCountText(total) + QStringLiteral(" on this computer");
}

QString noMatchText(const QString& search) {
    // The search is echoed untrimmed, between curly quotes.
    return QStringLiteral("No episode titles match \u201C") + search + QStringLiteral("\u201D.");
}

} // namespace vantrel
