#pragma once
// What the settings pane's terminal runs for an agent tool, and how a command
// is shown before it runs. Signing in never installs: without the tool there
// is nothing to run, and only an Install press (after the command is shown)
// runs the installer.

#include "FirstRun/FirstRunRules.h"

#include <optional>

namespace vantrel::SettingsRules {

// Install: the installer. Sign in: the tool's log-in; none when the tool isn't found.
std::optional<AgentInstaller::Command> terminalCommand(const FirstRun::TerminalJob& job,
                                                       const FirstRun::ToolSetup& setup);

// The command as one line, each argument that holds a blank, a quote or a
// shell character in single quotes, so what is shown is what runs.
QString commandLine(const AgentInstaller::Command& command);

} // namespace vantrel::SettingsRules
