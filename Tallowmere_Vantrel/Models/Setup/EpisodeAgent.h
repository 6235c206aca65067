#pragma once
// Which agent tool plans an episode: the one project.json names, when it names
// one exactly, else the one chosen in the settings.

#include "App/AgentKind.h"
#include "Project/ProjectInfo.h"

#include <optional>

namespace vantrel {

AgentKind episodeAgent(const std::optional<ProjectInfo>& info, AgentKind appAgent);

} // namespace vantrel
