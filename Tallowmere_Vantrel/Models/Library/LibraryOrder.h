#pragma once
// Which library rows the library screen shows and in what order: the search
// over titles, the three orders of the sort menu, and the subtitle line.

#include "Library/EpisodeSummary.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

enum class LibrarySort { newest, oldest, title };

// In menu order, with their labels ("Newest first", "Oldest first", "Title").
const std::vector<LibrarySort>& allLibrarySorts();
QString label(LibrarySort sort);
// The case name QML uses ("newest", "oldest", "title").
QString caseName(LibrarySort sort);
std::optional<LibrarySort> librarySortFromName(const QString& name);

// Rows whose title contains the search text in any case, in library order.
// The search is trimmed of spaces and tabs only; an empty one keeps every row.
std::vector<EpisodeSummary> filterEpisodes(const std::vector<EpisodeSummary>& rows, const QString& search);

// A stable sort: rows the order cannot tell apart keep their order. Titles
// compare as file browsers do: case ignored, runs of digits by their value.
void sortEpisodes(std::vector<EpisodeSummary>& rows, LibrarySort sort);

// The filtered rows in the chosen order.
std::vector<EpisodeSummary> visibleEpisodes(const std::vector<EpisodeSummary>& rows, const QString& search,
                                            LibrarySort sort);

// "3 episodes · 1.2 GB on this computer": every row, whatever the search.
QString libraryCountText(const std::vector<EpisodeSummary>& rows);

// The message shown when the search matches nothing, echoing it as typed.
QString noMatchText(const QString& search);

} // namespace vantrel
