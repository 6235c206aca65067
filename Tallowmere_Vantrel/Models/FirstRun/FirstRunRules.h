#pragma once
// What the first-run pages decide and say, as plain functions: the terminal
// job of each agent tool, the tools' states and texts, Continue on the agent
// page, what an ended terminal command or a sign-in check changes, and the
// publishing page's texts.

#include "Agents/AgentInstaller.h"
#include "Agents/AgentSignIn.h"
#include "App/AgentKind.h"
#include "App/PublisherKind.h"

#include <QProcessEnvironment>
#include <QSettings>
#include <QString>

#include <map>
#include <optional>

namespace vantrel::FirstRun {

// What a terminal pane runs for an agent tool.
// `runtime` brings Node.js and npm for the agent's install, which follows it.
struct TerminalJob {
    enum class Kind { install, signIn, runtime };
    Kind kind = Kind::install;
    AgentKind agent = AgentKind::claude;
    bool operator==(const TerminalJob&) const = default;
};

// Where the tools are looked for and how they are installed.
struct ToolSetup {
    AgentInstaller::Places places = AgentInstaller::Places::system();
    QString claudeVersion;
    QString codexVersion;
    QProcessEnvironment environment;
};

// The tools as this machine has them: the installers' places, the pinned
// versions and the children's environment from the user's settings.
ToolSetup systemToolSetup(const QSettings& settings);

// Install: the installer's fixed command. Sign in: the tool's log-in command
// when the tool is found, else its install command. Runtime: the Debian
// command that installs Node.js and npm.
AgentInstaller::Command command(const TerminalJob& job, const ToolSetup& setup);
// An install (or a sign-in that installs) that cannot run for want of npm.
bool needsRuntime(const TerminalJob& job, const ToolSetup& setup);

// A tool's sign-in state as the pages tell it apart; pending until its first check ends.
enum class ToolState { pending, notInstalled, signedOut, signedIn };
ToolState toolState(const std::map<AgentKind, AgentSignIn>& states, AgentKind agent);
// An entry exists and it is not "not installed".
bool isInstalled(const std::map<AgentKind, AgentSignIn>& states, AgentKind agent);
QString stateName(ToolState state);

// "Checking", "Not installed", "Installed, not signed in", "Installed and signed in".
QString stateText(ToolState state);
// "C" / "X".
QString badgeLetter(AgentKind agent);
// "Uses your Claude Pro or Max plan" / "Uses your ChatGPT Plus or Pro plan".
QString planLine(AgentKind agent);
// The notice shown while no terminal is open.
QString bannerText(AgentKind choice);
// The line above the terminal.
QString terminalStatusText(const TerminalJob& job, AgentKind choice);

// Why an install cannot start: the tool needs Node.js and npm.
QString runtimeNeededText(AgentKind agent);
// Where an install runs: the first-run page can go on without an agent,
// Settings only offers another try or the other tool.
enum class InstallPlace { firstRun, settings };
// An install that ended without the tool, in words: what ran, how it ended
// (`status` none: ended by a signal; -1: it never started), and what next.
QString installFailedText(const TerminalJob& job, std::optional<int> status,
                          InstallPlace place = InstallPlace::firstRun);

// What follows an install's job (the tool's, or Node.js and npm for it) once
// it ended and the disk was looked at again: the job to run next in a fresh
// pane, or why the install failed; neither when it worked.
struct InstallStep {
    std::optional<TerminalJob> next;
    std::optional<QString> problem;
    bool operator==(const InstallStep&) const = default;
};
// `npmFound`: npm is on PATH now; `toolFound`: the job's tool is installed now.
InstallStep afterInstallJob(const TerminalJob& job, std::optional<int> status, bool npmFound, bool toolFound,
                            InstallPlace place);

// What Continue on the agent page does.
struct ContinueResult {
    bool advance = false;                  // the agent is stored and the look page follows
    std::optional<TerminalJob> terminal;   // the job to show; none leaves the terminal as it is
    std::optional<QString> message;        // none clears the message
};
ContinueResult continueFromAgent(ToolState state, AgentKind choice);

// After the job's command ended and the states were checked again: the
// terminal's next job (none closes it), or no change.
struct TerminalChange {
    bool changes = false;
    std::optional<TerminalJob> terminal;
};
TerminalChange afterExit(const TerminalJob& job, const std::map<AgentKind, AgentSignIn>& states, AgentKind choice);
// A sign-in check while a log-in is open: true when the job's agent is now signed in.
bool signInFinished(const TerminalJob& job, const std::map<AgentKind, AgentSignIn>& states);

// The publishing page's texts for a service.
struct ServiceTexts {
    QString letter;
    QString name;
    QString price;
    QString chip; // empty when the row has none
    QString whereToFindKey;
};
ServiceTexts serviceTexts(PublisherKind kind);
QString keyLabel(PublisherKind kind);
QString keyPlaceholder(PublisherKind kind);
QString emptyKeyMessage(PublisherKind kind);
// "Key works. 1 connected account." / "Key works. 3 connected accounts."
QString keyWorksMessage(std::size_t accounts);

// "Step 1 of 4" for step 0.
QString stepText(int step);

} // namespace vantrel::FirstRun
