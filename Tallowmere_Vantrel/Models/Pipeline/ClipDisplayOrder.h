#pragma once
// The one order an episode's clips are shown and numbered in: by hook score
// while the agent is finding clips, then the order stored in project.json,
// kept stable as clips come and go. Pure.

#include "Model/ClipPlan.h"
#include "Project/ProjectInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::ClipDisplayOrder {

std::vector<Clip> ordered(const ClipPlan& plan, const std::optional<ProjectInfo>& info, bool planning);
// One-based place of the clip in the shown order; 1 when it isn't there.
int number(const std::vector<Clip>& ordered, const std::string& clipID);

// The order project.json should now hold, or none when it should be left as it
// is: nothing while planning or without project info; by hook score after a
// finished search (resort); otherwise, once the plan step is done, the stored
// (or first) order settled against the clips, when that differs from what is stored.
std::optional<std::vector<std::string>> orderToStore(const ClipPlan& plan, const std::optional<ProjectInfo>& info,
                                                     bool planning, bool resort);

} // namespace vantrel::ClipDisplayOrder
