#pragma once
// The fixed argument lists an agent tool is started with in an episode folder.
// Every value is one argument: no shell ever reads them.

#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel::AgentArguments {

// -p <prompt> --output-format stream-json --verbose --setting-sources project
// --strict-mcp-config --allowedTools "Bash(vantrel:*) Read Edit Write Glob Grep",
// then --resume <session> when a session is given (an empty one too), then
// --model <name> when a model is given and not empty.
QStringList claude(const QString& prompt, const std::optional<QString>& session, const std::optional<QString>& model);

// exec --json --skip-git-repo-check --sandbox workspace-write -C <folder>, then
// -m <name> when a model is given and not empty, then the prompt. With a
// session that is not empty the tool resumes its own thread:
// … resume <thread> <prompt>.
QStringList codex(const QString& folder, const QString& prompt, const std::optional<QString>& session,
                  const std::optional<QString>& model);

// A value from settings or from an agent's log that is about to become an
// argument: refused when it starts with "-" (it would read as an option) or
// holds control characters.
bool isSafeValue(const QString& value);

} // namespace vantrel::AgentArguments
