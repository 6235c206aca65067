#pragma once
// The running byte counts of a download of one or two streams, fed by the
// downloader's progress lines ("PROG <id> <done> <total> <estimate> <speed>").

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace vantrel {

struct DownloadFigures {
    int64_t done = 0;
    int64_t total = 0;
    std::optional<double> speed;
    bool operator==(const DownloadFigures&) const = default;
};

struct DownloadTally {
    std::map<QString, int64_t> sizes;    // expected bytes per format id
    std::map<QString, int64_t> received; // bytes so far per format id

    // The new figures, or none when the line is not a progress line.
    std::optional<DownloadFigures> apply(const QString& line);
};

// A whole piece in the C locale's number syntax, or none ("NA", "12abc").
std::optional<double> progressNumber(const QString& piece);

} // namespace vantrel
