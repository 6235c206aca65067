#pragma once
// The changes the application makes to clips.json, as pure functions on the
// plan loaded fresh under the file lock: the caller locks, loads, applies one
// of these and saves.

#include "Model/ClipPlan.h"
#include "Model/Transcript.h"
#include "Project/ProjectInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::ClipEdits {

// Puts the edited clip in place of the stored one with its id (appended when
// the agent removed it meanwhile). The stored status stays: the engine owns it.
void replace(ClipPlan& stored, const Clip& edited);

// The hook of a clip made by hand: its first words cut at 60 user-perceived characters.
std::string madeHook(std::string_view firstWords);

// A clip made by hand on the timeline: snapped to word boundaries, its hook
// the first words of the span, the next free id of the stored plan.
Clip madeClip(const ClipPlan& stored, const Transcript& transcript, const std::optional<ProjectInfo>& info,
              double start, double end);

// Rendered clips go back to planned; true when any did.
bool markRendersStale(ClipPlan& stored);

// A preset became the episode style: the plan names it, every clip is planned
// again and, unless kept, loses its own style patch.
void resetForStyle(ClipPlan& stored, const std::string& presetID, bool keepClipStyles);

} // namespace vantrel::ClipEdits
