#pragma once
// The status word of one episode in the library, derived from its documents.

#include "Kit/Tone.h"
#include "Project/ProjectInfo.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

// A namespace of its own so that QML reads the cases as `EpisodeStatus.Ready`.
namespace EpisodeStatuses {
Q_NAMESPACE
QML_NAMED_ELEMENT(EpisodeStatus)

enum class EpisodeStatus {
    NotStarted,
    Transcribing,
    Planning,
    Rendering,
    Ready,
    Scheduled,
    Posted,
    Exported,
    Paused,
    Attention,
    Idle,
};
Q_ENUM_NS(EpisodeStatus)

} // namespace EpisodeStatuses

using EpisodeStatuses::EpisodeStatus;

// The display text ("Not started", "Finding clips", "Needs attention", ...).
QString label(EpisodeStatus status);
// The case name for logs and test messages ("notStarted", "planning", ...).
QString caseName(EpisodeStatus status);
// The status chip's tone for a status.
Tone statusTone(EpisodeStatus status);

// The first matching rule wins: failures, a paused plan, transcription, an
// unstarted episode, planning, rendering, then what happened to the clips.
EpisodeStatus deriveStatus(const ProjectInfo& info, int clipCount, bool rendering, int scheduledCount,
                           int postedCount, bool exported);

} // namespace vantrel
