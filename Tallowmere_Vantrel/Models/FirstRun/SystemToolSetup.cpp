/*
 * Fills a ToolSetup from the system install places, each agent's pinned version and the children's
 * environment, all read from the given settings.
 */
#include "FirstRun/FirstRunRules.h"

#include "App/AppFolders.h"

namespace vantrel::FirstRun {

ToolSetup systemToolSetup(const QSettings& settings) {
    ToolSetup setup;
    setup.places = AgentInstaller::Places::system();
    setup.claudeVersion = AgentInstaller::pinnedVersion(AgentKind::claude, settings);
    setup.codexVersion = AgentInstaller::pinnedVersion(AgentKind::codex, settings);
    setup.environment = AppFolders::childEnvironment(settings);
    return setup;
}

} // namespace vantrel::FirstRun
