/*
 * Maps each episode status to a display label, a log case name and a chip tone, and derives a
 * status from a project's step states and its clip and post counts. deriveStatus tests its rules
 * in a fixed order and returns the first match: a failed step, a paused plan, running
 * transcription, pending transcription with no clips, running planning, rendering, then posting,
 * export and the clip count.
 */
#include "Library/EpisodeStatus.h"

namespace vantrel {

QString label(EpisodeStatus status) {
    switch (status) {
    case EpisodeStatus::NotStarted: return QStringLiteral("Not started");
    case EpisodeStatus::Transcribing: return QStringLiteral("Transcribing");
    case EpisodeStatus::Planning: return QStringLiteral("Finding clips");
    case EpisodeStatus::Rendering: return QStringLiteral("Rendering");
    case EpisodeStatus::Ready: return QStringLiteral("Ready");
    case EpisodeStatus::Scheduled: return QStringLiteral("Scheduled");
    case EpisodeStatus::Posted: return QStringLiteral("Posted");
    case EpisodeStatus::Exported: return QStringLiteral("Exported");
    case EpisodeStatus::Paused: return QStringLiteral("Paused");
    case EpisodeStatus::Attention: return QStringLiteral("Needs attention");
    case EpisodeStatus::Idle: return QStringLiteral("Idle");
    }
    // Reached only for a value outside the enumerators, which gives an empty label.
    return {};
}

QString caseName(EpisodeStatus status) {
    switch (status) {
    case EpisodeStatus::NotStarted: return QStringLiteral("notStarted");
    case EpisodeStatus::Transcribing: return QStringLiteral("transcribing");
    case EpisodeStatus::Planning: return QStringLiteral("planning");
    case EpisodeStatus::Rendering: return QStringLiteral("rendering");
    case EpisodeStatus::Ready: return QStringLiteral("ready");
    case EpisodeStatus::Scheduled: return QStringLiteral("scheduled");
    case EpisodeStatus::Posted: return QStringLiteral("posted");
    case EpisodeStatus::Exported: return QStringLiteral("exported");
    case EpisodeStatus::Paused: return QStringLiteral("paused");
    case EpisodeStatus::Attention: return QStringLiteral("attention");
    case EpisodeStatus::Idle: return QStringLiteral("idle");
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
    // A failure of any of the three steps gives Attention, ahead of every other rule.
    if (is(Step::transcribe, StepPhase::failed)) return EpisodeStatus::Attention;
    if (is(Step::plan, StepPhase::failed)) return EpisodeStatus::Attention;
    if (is(Step::render, StepPhase::failed)) return EpisodeStatus::Attention;
    // A paused plan outranks a running transcription and a running plan.
    if (is(Step::plan, StepPhase::paused)) return EpisodeStatus::Paused;
    if (is(Step::transcribe, StepPhase::running)) return EpisodeStatus::Transcribing;
    // A pending transcription with clips already present falls through to the later rules.
    if (is(Step::transcribe, StepPhase::pending) && clipCount == 0) return EpisodeStatus::NotStarted;
    if (is(Step::plan, StepPhase::running)) return EpisodeStatus::Planning;
    if (rendering) return EpisodeStatus::Rendering;
    // Posted needs no scheduled post left: 2 posted and 1 scheduled falls to the next line and
    // gives Scheduled.
    if (postedCount > 0 && scheduledCount == 0) return EpisodeStatus::Posted;
    if (scheduledCount > 0) return EpisodeStatus::Scheduled;
    if (exported) return EpisodeStatus::Exported;
    // Nothing else matched: no clips gives Idle, one or more clips gives Ready.
    if (clipCount == 0) return EpisodeStatus::Idle;
    return EpisodeStatus::Ready;
}

Tone statusTone(EpisodeStatus status) {
    switch (status) {
    case EpisodeStatus::Transcribing:
    case EpisodeStatus::Planning:
    case EpisodeStatus::Rendering: return Tone::Working;
    case EpisodeStatus::Ready: return Tone::Ready;
    case EpisodeStatus::Scheduled:
    case EpisodeStatus::Posted: return Tone::Scheduled;
    case EpisodeStatus::Paused: return Tone::Limit;
    case EpisodeStatus::Attention: return Tone::Error;
    case EpisodeStatus::NotStarted:
    case EpisodeStatus::Exported:
    case EpisodeStatus::Idle: return Tone::Neutral;
    }
    // Fallback for values outside the enumerators.
    return Tone::Neutral;
}

} // namespace vantrel
