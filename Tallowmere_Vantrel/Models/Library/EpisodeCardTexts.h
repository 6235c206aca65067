#pragma once
// What a library card and a list row say about one episode: the status chip's
// tone, the title, the detail line and the progress value. An episode opened
// in this run speaks through its controller's live values; any other through
// the row of the last library scan.

#include "Library/EpisodeStatus.h"
#include "Library/EpisodeSummary.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vantrel {

// The live values of an open episode that the card reads.
struct LiveEpisode {
    EpisodeStatus status = EpisodeStatus::Idle;
    bool isTranscribing = false;
    bool isPlanning = false;
    std::optional<QString> infoTitle;   // none while project.json is not loaded
    QString folderName;                  // the title until then
    int planClipCount = 0;               // clips in the loaded clip plan
    std::optional<int> targetCount;      // the plan request's, when loaded
    double transcribeProgress = 0;

    bool operator==(const LiveEpisode&) const = default;
};

EpisodeStatus effectiveStatus(const EpisodeSummary& row, const std::optional<LiveEpisode>& live);
QString cardTitle(const EpisodeSummary& row, const std::optional<LiveEpisode>& live);
// "Transcribing on this computer", "Transcribed · 3 clips so far", or the row detail.
QString cardDetail(const EpisodeSummary& row, const std::optional<LiveEpisode>& live, const QDateTime& now);
// The progress bar's value; none means no bar.
std::optional<double> cardProgress(const std::optional<LiveEpisode>& live);

// "2 clips · 1 scheduled · yesterday", always from the row.
QString rowDetail(const EpisodeSummary& row, const QDateTime& now);

// "Title, Ready, 2 clips": what a screen reader says for a card.
QString cardAccessibleName(const EpisodeSummary& row, const std::optional<LiveEpisode>& live);

} // namespace vantrel
