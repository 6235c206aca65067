/*
 * Each function reads only the documents it is given and falls back when one is missing: a pending
 * phase, the Idle status, no names or no title. A forced word short-circuits the derived checks,
 * and a forced word that isn't the one asked about answers no (a forced "paused" makes
 * isTranscribing false).
 */
#include "Pipeline/EpisodeRules.h"

#include "Kit/TimeLabels.h"

#include <QFileInfo>
#include <QStringList>

namespace vantrel::EpisodeRules {

StepState::Phase phase(const std::optional<ProjectInfo>& info, Step step) {
    if (!info) return StepState::Phase::pending;
    const auto state = info->state(step);
    return state ? state->phase : StepState::Phase::pending;
}

// A running step wins even when a transcript is loaded. Without a transcript, both pending and
// unrecorded count as transcribing, and only failed stops it.
bool isTranscribing(const std::optional<QString>& forced, const std::optional<ProjectInfo>& info, bool hasTranscript) {
    if (forced) return *forced == QLatin1String("transcribing");
    const StepState::Phase step = phase(info, Step::transcribe);
    if (step == StepState::Phase::running) return true;
    if (hasTranscript) return false;
    return step != StepState::Phase::failed;
}

bool isPlanning(const std::optional<QString>& forced, const std::optional<QString>& runningSkill) {
    if (forced) return *forced == QLatin1String("planning");
    return runningSkill && *runningSkill == QLatin1String("clip-finder");
}

bool isPaused(const std::optional<QString>& forced, bool pauseRecorded) {
    if (forced) return *forced == QLatin1String("paused");
    return pauseRecorded;
}

EpisodeStatus status(const StatusInputs& inputs) {
    if (!inputs.info) return EpisodeStatus::Idle;
    // Paused is checked before planning, so an episode that is both reads as Paused.
    if (inputs.paused) return EpisodeStatus::Paused;
    if (inputs.planning) return EpisodeStatus::Planning;
    int scheduled = 0;
    int posted = 0;
    // A post in any other state counts toward neither total: two scheduled and one posted give 2
    // and 1.
    for (const ScheduledPost& post : inputs.schedule.posts) {
        if (post.state == ScheduledPost::State::scheduled) ++scheduled;
        if (post.state == ScheduledPost::State::posted) ++posted;
    }
    return deriveStatus(*inputs.info, inputs.clipCount, inputs.rendering, scheduled, posted, false);
}

QString headerDetails(const std::optional<ProjectInfo>& info, const std::optional<Transcript>& transcript) {
    QStringList parts;
    if (info) {
        if (info->show) parts << QString::fromStdString(*info->show);
        if (info->episodeNumber) parts << QStringLiteral("Episode %1").arg(*info->episodeNumber);
        // The duration is added whenever info exists, even with no show or episode number.
        parts << durationLabel(info->source.duration);
    }
    if (transcript && !transcript->speakers.empty()) {
        QStringList names;
        for (const auto& speaker : transcript->speakers) names << QString::fromStdString(speaker.name);
        // Exactly two names are joined with "and"; one name stands alone, and three or more use
        // commas ("Ana, Ben, Cy").
        parts << names.join(names.size() == 2 ? QStringLiteral(" and ") : QStringLiteral(", "));
    }
    return parts.join(QString::fromUtf8(" \u00B7 "));
}

QMap<QString, QString> speakerNames(const std::optional<Transcript>& transcript) {
    QMap<QString, QString> names;
    if (!transcript) return names;
    for (const auto& speaker : transcript->speakers) {
        const QString id = QString::fromStdString(speaker.id);
        // QMap::insert would replace the value, so the contains check is what keeps the earlier
        // name.
        if (!names.contains(id)) names.insert(id, QString::fromStdString(speaker.name));
    }
    return names;
}

std::optional<QString> suggestedTitle(const std::optional<ProjectInfo>& info, const std::optional<CopyFile>& copy) {
    // An empty first title offers nothing; later titles are never looked at.
    if (!info || !copy || copy->episode.titles.empty() || copy->episode.titles.front().empty()) return std::nullopt;
    const QString first = QString::fromStdString(copy->episode.titles.front());
    const QString current = QString::fromStdString(info->title);
    if (first == current) return std::nullopt;
    // completeBaseName drops only the last suffix: "ep12-final.mp4" gives "ep12-final".
    const QString sourceName = QFileInfo(QString::fromStdString(info->source.file)).completeBaseName();
    if (current == sourceName) return first;
    // A hyphenated title with no spaces, such as "my-episode", is also taken as made from the file
    // name.
    if (current.contains(QLatin1Char('-')) && !current.contains(QLatin1Char(' '))) return first;
    return std::nullopt;
}

} // namespace vantrel::EpisodeRules
