#pragma once
// The answers an episode's controller derives from its documents: the step
// phases, whether it is transcribing, planning or paused, its status, the
// header's detail line and a suggested title. Pure, over loaded documents.

#include "Library/EpisodeStatus.h"
#include "Model/CopyFile.h"
#include "Model/ScheduleFile.h"
#include "Model/Transcript.h"
#include "Project/ProjectInfo.h"

#include <QMap>
#include <QString>

#include <optional>

namespace vantrel::EpisodeRules {

// The phase recorded for a step; pending without project info or an entry.
StepState::Phase phase(const std::optional<ProjectInfo>& info, Step step);

// A forced word (screenshots) decides alone: "transcribing", "planning" and
// "paused" each answer yes to their own question only.
// Transcribing while the engine records the step running, else until a
// transcript is loaded unless the step failed.
bool isTranscribing(const std::optional<QString>& forced, const std::optional<ProjectInfo>& info, bool hasTranscript);
// Planning while the agent runs the clip finder.
bool isPlanning(const std::optional<QString>& forced, const std::optional<QString>& runningSkill);
bool isPaused(const std::optional<QString>& forced, bool pauseRecorded);

struct StatusInputs {
    const std::optional<ProjectInfo>& info;
    bool paused = false;
    bool planning = false;
    int clipCount = 0;
    bool rendering = false; // a render of this episode waits or runs
    const ScheduleFile& schedule;
};
// Idle without project info; paused, then planning; then the library's rule
// (an open episode never reads as exported).
EpisodeStatus status(const StatusInputs& inputs);

// "Show · Episode 12 · 1:02:05 · Ana and Ben": the parts the documents give.
QString headerDetails(const std::optional<ProjectInfo>& info, const std::optional<Transcript>& transcript);

// Speaker id to name; for a repeated id the first speaker's name stays.
QMap<QString, QString> speakerNames(const std::optional<Transcript>& transcript);

// The copy's first episode title, offered while the title still looks made
// from the file name.
std::optional<QString> suggestedTitle(const std::optional<ProjectInfo>& info, const std::optional<CopyFile>& copy);

} // namespace vantrel::EpisodeRules
