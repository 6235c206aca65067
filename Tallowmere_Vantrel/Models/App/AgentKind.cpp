/*
 * Maps AgentKind to its stored, shown and account names and back; each mapping tests only for
 * codex, so every other value falls to claude.
 */
#include "App/AgentKind.h"

namespace vantrel {

QString rawValue(AgentKind kind) {
    return kind == AgentKind::codex ? QStringLiteral("codex") : QStringLiteral("claude");
}

QString displayName(AgentKind kind) {
    return kind == AgentKind::codex ? QStringLiteral("Codex") : QStringLiteral("Claude Code");
}

QString accountName(AgentKind kind) {
    return kind == AgentKind::codex ? QStringLiteral("ChatGPT") : QStringLiteral("Claude");
}

AgentKind agentKindFromStored(const QString& stored) {
    // The test is case-sensitive, so "Codex" reads as claude.
    return stored == QLatin1String("codex") ? AgentKind::codex : AgentKind::claude;
}

} // namespace vantrel
