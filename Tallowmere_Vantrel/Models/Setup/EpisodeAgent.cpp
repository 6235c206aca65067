/*
 * Only the two exact lowercase texts match; any other text, or no project, falls back to appAgent.
 */
#include "Setup/EpisodeAgent.h"

namespace vantrel {

AgentKind episodeAgent(const std::optional<ProjectInfo>& info, AgentKind appAgent) {
    if (!info) return appAgent;
    if (info->agent == "claude") return AgentKind::claude;
    if (info->agent == "codex") return AgentKind::codex;
    return appAgent;
}

} // namespace vantrel
