/*
 * Builds the argument lists for the two agent tools, placing the prompt, a resumed session and a
 * model where each tool expects them. It also checks single values before they become arguments.
 * Apart from those values the lists are fixed, and each value stays one list element.
 */
#include "Agents/AgentArguments.h"

namespace vantrel::AgentArguments {

namespace {
// A value counts only when it is present and non-empty.
bool given(const std::optional<QString>& value) { return value && !value->isEmpty(); }
} // namespace

QStringList claude(const QString& prompt, const std::optional<QString>& session, const std::optional<QString>& model) {
    QStringList arguments{QStringLiteral("-p"),
                          prompt,
                          QStringLiteral("--output-format"),
                          QStringLiteral("stream-json"),
                          QStringLiteral("--verbose"),
                          QStringLiteral("--setting-sources"),
                          QStringLiteral("project"),
                          QStringLiteral("--strict-mcp-config"),
                          QStringLiteral("--allowedTools"),
                          QStringLiteral("Bash(vantrel:*) Read Edit Write Glob Grep")};
    // Tests presence alone, unlike the model and unlike the codex branch.
    if (session) arguments << QStringLiteral("--resume") << *session;
    if (given(model)) arguments << QStringLiteral("--model") << *model;
    return arguments;
}

QStringList codex(const QString& folder, const QString& prompt, const std::optional<QString>& session,
                  const std::optional<QString>& model) {
    QStringList arguments{QStringLiteral("exec"),    QStringLiteral("--json"),
                          QStringLiteral("--skip-git-repo-check"), QStringLiteral("--sandbox"),
                          QStringLiteral("workspace-write"),       QStringLiteral("-C"),
                          folder};
    if (given(model)) arguments << QStringLiteral("-m") << *model;
    // The resume word and its thread go after every option and before the prompt, because the
    // prompt is appended last.
    if (given(session)) arguments << QStringLiteral("resume") << *session;
    arguments << prompt;
    return arguments;
}

// Refuses a leading hyphen and any character in the Unicode Cc category, such as a newline or an
// escape. An empty value passes both tests.
bool isSafeValue(const QString& value) {
    if (value.startsWith(QLatin1Char('-'))) return false;
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

} // namespace vantrel::AgentArguments
