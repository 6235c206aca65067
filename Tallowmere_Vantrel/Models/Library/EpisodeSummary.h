#pragma once
// One row of the episode library, read straight from an episode folder.

#include "Library/EpisodeStatus.h"
#include "Model/JsonCoding.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {

struct EpisodeSummary {
    QString url; // the episode folder, as the root listing gave it
    QString title;
    std::optional<QString> show;
    std::optional<int> number;
    double duration = 0;
    int clipCount = 0;
    int renderedCount = 0;
    int scheduledCount = 0;
    int postedCount = 0;
    bool exported = false;
    EpisodeStatus status = EpisodeStatus::Idle;
    QDateTime updatedAt;
    std::int64_t bytesOnDisk = 0;

    bool operator==(const EpisodeSummary&) const = default;

    // A row for the folder, or none when its project.json cannot be read.
    static std::optional<EpisodeSummary> read(const QString& folder);

    QString clipsText() const;   // "No clips yet", "1 clip", "N clips"
    QString publishText() const; // "N posted", "N scheduled", "Exported to a folder", "Not scheduled"
    QVariantMap toVariant() const;
};

// Every episode folder directly under the root (hidden ones too), newest
// first; equal times keep the listing order. The root is created when missing.
std::vector<EpisodeSummary> scanEpisodes(const QString& root);

// Allocated bytes of everything below the folder; symbolic links add nothing.
std::int64_t folderBytesOnDisk(const QString& folder);

// A document date as the views show it.
QDateTime toDateTime(Date date);

// A size in decimal units as file sizes are shown ("Zero KB", "12 KB", "1.5 MB", "2.31 GB").
QString byteCountText(std::int64_t bytes);

} // namespace vantrel
