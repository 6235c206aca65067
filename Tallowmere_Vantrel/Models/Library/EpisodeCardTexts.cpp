/*
 * Builds the texts and the progress value that a library card or a list row shows for one episode.
 * Each function takes the scanned row and, for an episode opened in this run, its live values.
 * Live values decide the status, card title, card detail and progress; without them the row
 * decides. rowDetail always reads the row, and cardAccessibleName pairs the row title with the
 * status that takes live values into account.
 */
#include "Library/EpisodeCardTexts.h"

#include "Library/RelativeDate.h"

#include <algorithm>

namespace vantrel {
namespace {
// A middle dot with spaces on both sides, joining the parts of every detail line.
const QString separator = QStringLiteral(" \u00B7 ");
}

EpisodeStatus effectiveStatus(const EpisodeSummary& row, const std::optional<LiveEpisode>& live) {
    return live ? live->status : row.status;
}

QString cardTitle(const EpisodeSummary& row, const std::optional<LiveEpisode>& live) {
    if (!live) return row.title;
    return live->infoTitle.value_or(live->folderName);
}

QString rowDetail(const EpisodeSummary& row, const QDateTime& now) {
    return row.clipsText() + separator + row.publishText() + separator + relativeDateText(row.updatedAt, now);
}

QString cardDetail(const EpisodeSummary& row, const std::optional<LiveEpisode>& live, const QDateTime& now) {
    // Transcribing is checked before planning, so a controller that reports both shows the
    // transcribing text.
    if (live && live->isTranscribing) return QStringLiteral("Transcribing on this computer");
    if (live && live->isPlanning) {
        const int n = live->planClipCount;
        return QStringLiteral("Transcribed") + separator + QString::number(n) + QStringLiteral(" clip") +
               (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" so far");
    }
    return rowDetail(row, now);
}

std::optional<double> cardProgress(const std::optional<LiveEpisode>& live) {
    if (!live) return std::nullopt;
    if (live->isTranscribing) return live->transcribeProgress;
    if (live->isPlanning) {
        // Without a target the bar assumes 12 clips, and a target of 0 or less counts as 1.
        // Example: 6 of 12 gives 0.5, while 20 of 12 is capped at 0.95, so planning never shows a
        // full bar.
        const int target = live->targetCount ? std::max(*live->targetCount, 1) : 12;
        return std::min(static_cast<double>(live->planClipCount) / static_cast<double>(target), 0.95);
    }
    return std::nullopt;
}

QString cardAccessibleName(const EpisodeSummary& row, const std::optional<LiveEpisode>& live) {
    return row.title + QStringLiteral(", ") + label(effectiveStatus(row, live)) + QStringLiteral(", ") +
           row.clipsText();
}

} // namespace vantrel
