#pragma once
// The agent tools the application can drive. The raw value is what settings
// and project files store.

#include <QString>

#include <array>

namespace vantrel {

enum class AgentKind { claude, codex };

inline constexpr std::array<AgentKind, 2> allAgentKinds{AgentKind::claude, AgentKind::codex};

QString rawValue(AgentKind kind);
// The name shown to the user: "Claude Code" or "Codex".
QString displayName(AgentKind kind);
// The account the tool signs in with and whose plan it uses: "Claude" or "ChatGPT".
QString accountName(AgentKind kind);
// Only the exact text "codex" names codex; anything else reads as claude.
AgentKind agentKindFromStored(const QString& stored);

} // namespace vantrel
