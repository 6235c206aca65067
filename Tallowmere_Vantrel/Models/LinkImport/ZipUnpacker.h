#pragma once
// Unpacks a downloaded archive into a folder, refusing entries that would
// land outside it (absolute paths, "..", links pointing out) and stopping
// past a size cap.

#include <QString>

#include <cstdint>

namespace vantrel {

// False when the archive cannot be read, an entry is refused or the cap is passed.
bool unpackArchive(const QString& archive, const QString& folder, int64_t maximumBytes = 1'000'000'000);

} // namespace vantrel
