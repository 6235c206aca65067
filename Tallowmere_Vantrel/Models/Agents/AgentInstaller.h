#pragma once
// Finds the user's agent tools on disk, asks a tool whether the user is signed
// in, and gives the command lines that sign in or install. Keeps no state:
// every answer is worked out again from the disk and the tools.

#include "Agents/AgentSignIn.h"
#include "App/AgentKind.h"

#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace vantrel::AgentInstaller {

// Where tools are looked for: the user's home folder, and the folder the
// system's absolute places hang from ("/" normally; tests give a temporary one).
struct Places {
    Places(QString home = {}, QString root = QStringLiteral("/"), QStringList searchPath = {})
        : home(std::move(home)), root(std::move(root)), searchPath(std::move(searchPath)) {}
    QString home;
    QString root;
    // The folders of the children's PATH, searched before the fixed places
    // (absolute folders only); the system's places take the child environment's.
    QStringList searchPath;
    static Places system();
};

// The paths tried, in order: the tool in each search-path folder, then the
// fixed places of the usual installs; the first executable file wins.
QStringList candidatePaths(AgentKind agent, const Places& places);
std::optional<QString> executable(AgentKind agent, const Places& places);

// A program and its arguments, each one argument (no shell reads them).
struct Command {
    QString program;
    QStringList arguments;
    bool operator==(const Command&) const = default;
};

// What a finished command printed.
struct Output {
    int status = 0;
    QString stdoutText;
    QString combined; // standard output, then standard error
};

// Signed in when `auth status --json` prints an object whose loggedIn is true,
// whatever its exit status; the plan is its subscriptionType when a string.
AgentSignIn claudeSignIn(const Output& output);
// Signed in when `login status` exits with 0 and says "logged in" (but not
// "not logged in"); Codex reports no plan.
AgentSignIn codexSignIn(const Output& output);

// "auth login --claudeai" / "login" on the tool found; none when not installed.
std::optional<Command> loginCommand(AgentKind agent, const Places& places);

// The npm package and the pinned version each tool installs at; the version is
// the setting "tools.<agent>Version" when that holds a plain version text.
QString packageName(AgentKind agent);
QString pinnedVersion(AgentKind agent, const QSettings& settings);
// npm install -g --prefix <home>/.local <package>@<version>: from the npm
// registry, which checks what it downloads, into the user's own prefix, whose
// bin folder is the first place the tool is looked for. Never a download piped
// into a shell.
Command installCommand(AgentKind agent, const Places& places, const QString& version,
                       const QProcessEnvironment& environment);

// npm as the environment's PATH finds it; none on a desktop without Node.js.
std::optional<QString> npmPath(const QProcessEnvironment& environment);
// The one Debian command that brings Node.js and npm, as the user reads it,
// and as the terminal runs it (sudo asks for the password there).
QString runtimeCommandLine();
Command runtimeCommand(const QProcessEnvironment& environment);

// Runs a command to its end with the child environment, standard input empty;
// `done` gets its output, or none when it could not be started or ran past
// the time limit.
using OutputHandler = std::function<void(std::optional<Output>)>;
void run(const Command& command, const QProcessEnvironment& environment, OutputHandler done, int timeLimitMs = 30000);

// Asks a tool whether the user is signed in; `done` always gets an answer,
// on this thread.
void signInStatus(AgentKind agent, const Places& places, const QProcessEnvironment& environment,
                  std::function<void(AgentSignIn)> done);

} // namespace vantrel::AgentInstaller
