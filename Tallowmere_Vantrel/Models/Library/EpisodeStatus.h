#pragma once
// The status word of one episode in the library, derived from its documents.

#include "Project/ProjectInfo.h"

#include <QString>

namespace vantrel {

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
// The status chip tone ("ready", "working", "limit", ...) for a status.
QString statusTone(EpisodeStatus status);

// The first matching rule wins: failures, a paused plan, transcription, an
// unstarted episode, planning, rendering, then what happened to the clips.
EpisodeStatus deriveStatus(const ProjectInfo& info, int clipCount, bool rendering, int scheduledCount,
                           int postedCount, bool exported);

} // namespace vantrel
