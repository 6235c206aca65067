#pragma once
// The status word of one episode in the library, derived from its documents.

#include <QString>

#include <map>

namespace vantrel {

enum class StepPhase { pending, running, done, failed, paused };

enum class EpisodeStatus {
    notStarted,
    transcribing,
    planning,
    rendering,
    ready,
    scheduled,
    posted,
    exported,
    paused,
    attention,
    idle,
};

// The display text ("Not started", "Finding clips", "Needs attention", ...).
QString label(EpisodeStatus status);
// The case name as QML and logs see it ("notStarted", "planning", ...).
QString caseName(EpisodeStatus status);

// The step phases of project.json by step name ("transcribe", "plan", ...).
using StepPhases = std::map<QString, StepPhase>;

// The first matching rule wins: failures, a paused plan, transcription, an
// unstarted episode, planning, rendering, then what happened to the clips.
EpisodeStatus deriveStatus(const StepPhases& steps, int clipCount, bool rendering, int scheduledCount,
                           int postedCount, bool exported);

} // namespace vantrel
