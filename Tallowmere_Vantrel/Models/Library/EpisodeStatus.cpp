#include "Library/EpisodeStatus.h"

namespace vantrel {

QString label(EpisodeStatus status) {
    switch (status) {
    case EpisodeStatus::notStarted: return QStringLiteral("Not started");
    case EpisodeStatus::transcribing: return QStringLiteral("Transcribing");
    case EpisodeStatus::planning: return QStringLiteral("Finding clips");
    case EpisodeStatus::rendering: return QStringLiteral("Rendering");
    case EpisodeStatus::ready: return QStringLiteral("Ready");
    case EpisodeStatus::scheduled: return QStringLiteral("Scheduled");
    case EpisodeStatus::posted: return QStringLiteral("Posted");
    case EpisodeStatus::exported: return QStringLiteral("Exported");
    case EpisodeStatus::paused: return QStringLiteral("Paused");
    case EpisodeStatus::attention: return QStringLiteral("Needs attention");
    case EpisodeStatus::idle: return QStringLiteral("Idle");
    }
    return {};
}

QString caseName(EpisodeStatus status) {
    switch (status) {
    case EpisodeStatus::notStarted: return QStringLiteral("notStarted");
    case EpisodeStatus::transcribing: return QStringLiteral("transcribing");
    case EpisodeStatus::planning: return QStringLiteral("planning");
    case EpisodeStatus::rendering: return QStringLiteral("rendering");
    case EpisodeStatus::ready: return QStringLiteral("ready");
    case EpisodeStatus::scheduled: return QStringLiteral("scheduled");
    case EpisodeStatus::posted: return QStringLiteral("posted");
    case EpisodeStatus::exported: return QStringLiteral("exported");
    case EpisodeStatus::paused: return QStringLiteral("paused");
    case EpisodeStatus::attention: return QStringLiteral("attention");
    case EpisodeStatus::idle: return QStringLiteral("idle");
    }
    return {};
}

EpisodeStatus deriveStatus(const ProjectInfo& info, int clipCount, bool rendering, int scheduledCount,
                           int postedCount, bool exported) {
    using StepPhase = StepState::Phase;
    // An absent step never matches.
    auto is = [&](Step step, StepPhase phase) {
        const auto state = info.state(step);
        return state && state->phase == phase;
    };
    if (is(Step::transcribe, StepPhase::failed)) return EpisodeStatus::attention;
    if (is(Step::plan, StepPhase::failed)) return EpisodeStatus::attention;
    if (is(Step::render, StepPhase::failed)) return EpisodeStatus::attention;
    if (is(Step::plan, StepPhase::paused)) return EpisodeStatus::paused;
    if (is(Step::transcribe, StepPhase::running)) return EpisodeStatus::transcribing;
    if (is(Step::transcribe, StepPhase::pending) && clipCount == 0) return EpisodeStatus::notStarted;
    if (is(Step::plan, StepPhase::running)) return EpisodeStatus::planning;
    if (rendering) return EpisodeStatus::rendering;
    if (postedCount > 0 && scheduledCount == 0) return EpisodeStatus::posted;
    if (scheduledCount > 0) return EpisodeStatus::scheduled;
    if (exported) return EpisodeStatus::exported;
    if (clipCount == 0) return EpisodeStatus::idle;
    return EpisodeStatus::ready;
}

QString statusTone(EpisodeStatus status) {
    switch (status) {
    case EpisodeStatus::transcribing:
    case EpisodeStatus::planning:
    case EpisodeStatus::rendering: return QStringLiteral("working");
    case EpisodeStatus::ready: return QStringLiteral("ready");
    case EpisodeStatus::scheduled:
    case EpisodeStatus::posted: return QStringLiteral("scheduled");
    case EpisodeStatus::paused: return QStringLiteral("limit");
    case EpisodeStatus::attention: return QStringLiteral("error");
    case EpisodeStatus::notStarted:
    case EpisodeStatus::exported:
    case EpisodeStatus::idle: return QStringLiteral("neutral");
    }
    return QStringLiteral("neutral");
}

} // namespace vantrel
