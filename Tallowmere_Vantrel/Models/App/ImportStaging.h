#pragma once
// An import copies the video into a hidden staging folder under the episodes
// root and only then moves the finished episode folder into the library. A
// copy cut short by quitting leaves just the staging folder, which the next
// launch removes: no half-copied episode is ever left where nobody sees it.

#include <QString>

namespace vantrel::ImportStaging {

// The name every staging folder starts with.
inline constexpr char prefix[] = ".importing-";

// Makes a new, empty staging folder under `root`; throws std::runtime_error
// when it cannot be made.
QString make(const QString& root);
// Moves the finished folder `made` into `root` under its own name, or
// "<name> 2", "<name> 3" … when that is taken, without ever replacing a
// folder; returns the new path. Throws std::runtime_error when it can't.
QString moveIntoPlace(const QString& made, const QString& root);
// Removes every staging folder left under `root` by an interrupted import;
// returns how many were removed.
int removeInterrupted(const QString& root);

} // namespace vantrel::ImportStaging
