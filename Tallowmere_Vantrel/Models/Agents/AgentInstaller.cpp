/*
 * Locates an agent tool by trying the search-path folders and then fixed install places, under a
 * home and root that tests can replace. It also builds the commands that check sign-in, log in,
 * install a tool through npm or install Node.js through apt. run starts a command asynchronously
 * under a time limit and delivers one answer. signInStatus finds the tool, runs its status check
 * through run and reads the output with that tool's parser; nothing is cached between calls.
 */
#include "Agents/AgentInstaller.h"

#include "App/AppFolders.h"
#include "App/ToolSearchPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace vantrel::AgentInstaller {

namespace {

QString inRoot(const Places& places, const QString& absolute) {
    // mid(1) drops the leading slash so filePath joins the path onto the root instead of returning
    // it unchanged. For example root "/tmp/r" turns "/usr/bin/codex" into "/tmp/r/usr/bin/codex".
    return QDir(places.root).filePath(absolute.mid(1));
}

QString inHome(const Places& places, const QString& relative) { return QDir(places.home).filePath(relative); }

QString onPath(const QString& name, const QProcessEnvironment& environment) {
    // An empty or relative entry would search the current folder.
    const QStringList path = ToolSearchPath::absoluteEntries(environment.value(QStringLiteral("PATH")));
    // With no absolute entries nothing is searched and the answer is empty; an empty list would
    // otherwise make QStandardPaths search the system path.
    return path.isEmpty() ? QString() : QStandardPaths::findExecutable(name, path);
}

} // namespace

Places Places::system() {
    // The folders the application's own children search, without reading its settings.
    return {QDir::homePath(), QStringLiteral("/"),
            ToolSearchPath::folders(AppFolders::engineFolder(), QDir::homePath(),
                                    QProcessEnvironment::systemEnvironment())};
}

namespace {

// The first executable wins. For the claude kind, home .local/bin, which is where installCommand's
// prefix puts binaries, is tried before the system places; for codex the system places come first.
QStringList fixedPaths(AgentKind agent, const Places& places) {
    if (agent == AgentKind::codex)
        return {inRoot(places, QStringLiteral("/opt/homebrew/bin/codex")),
                inRoot(places, QStringLiteral("/usr/local/bin/codex")),
                inHome(places, QStringLiteral(".local/bin/codex")),
                inHome(places, QStringLiteral(".npm-global/bin/codex")),
                inRoot(places, QStringLiteral("/usr/bin/codex"))};
    return {inHome(places, QStringLiteral(".local/bin/claude")),
            inHome(places, QStringLiteral(".claude/local/claude")),
            inRoot(places, QStringLiteral("/opt/homebrew/bin/claude")),
            inRoot(places, QStringLiteral("/usr/local/bin/claude")),
            inHome(places, QStringLiteral(".npm-global/bin/claude")),
            inRoot(places, QStringLiteral("/usr/bin/claude"))};
}

} // namespace

QStringList candidatePaths(AgentKind agent, const Places& places) {
    // The tool the user's own shell would run comes first.
    const QString tool = agent == AgentKind::codex ? QStringLiteral("codex") : QStringLiteral("claude");
    QStringList paths;
    for (const QString& folder : places.searchPath)
        if (QDir::isAbsolutePath(folder)) paths << QDir(folder).filePath(tool);
    for (const QString& path : fixedPaths(agent, places))
        if (!paths.contains(path)) paths << path;
    return paths;
}

std::optional<QString> executable(AgentKind agent, const Places& places) {
    for (const QString& path : candidatePaths(agent, places)) {
        const QFileInfo file(path);
        // Needs both a regular file (a symlink to one also counts) and execute permission; folders
        // and non-executable files are passed over.
        if (file.isFile() && file.isExecutable()) return path;
    }
    return std::nullopt;
}

AgentSignIn claudeSignIn(const Output& output) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(output.stdoutText.toUtf8(), &error);
    // Any parse failure or non-object reply reads as signed out; the exit status is never looked
    // at.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return AgentSignIn::signedOut();
    const QJsonObject object = document.object();
    const QJsonValue loggedIn = object.value(QStringLiteral("loggedIn"));
    if (!loggedIn.isBool() || !loggedIn.toBool()) return AgentSignIn::signedOut();
    const QJsonValue plan = object.value(QStringLiteral("subscriptionType"));
    // A missing or non-string plan becomes none while the user still counts as signed in.
    return AgentSignIn::signedIn(plan.isString() ? std::optional<QString>(plan.toString()) : std::nullopt);
}

AgentSignIn codexSignIn(const Output& output) {
    // Standard output and error are read together and lower-cased, so the words count wherever
    // they appear and in any case.
    const QString said = output.combined.toLower();
    // "Not logged in" holds "logged in" too.
    if (output.status != 0 || !said.contains(QLatin1String("logged in")) || said.contains(QLatin1String("not logged in")))
        return AgentSignIn::signedOut();
    return AgentSignIn::signedIn();
}

std::optional<Command> loginCommand(AgentKind agent, const Places& places) {
    const auto tool = executable(agent, places);
    if (!tool) return std::nullopt;
    if (agent == AgentKind::codex) return Command{*tool, {QStringLiteral("login")}};
    return Command{*tool, {QStringLiteral("auth"), QStringLiteral("login"), QStringLiteral("--claudeai")}};
}

QString packageName(AgentKind agent) {
    return agent == AgentKind::codex ? QStringLiteral("@openai/codex") : QStringLiteral("@anthropic-ai/claude-code");
}

QString pinnedVersion(AgentKind agent, const QSettings& settings) {
    const QString fallback = agent == AgentKind::codex ? QStringLiteral("0.172.0") : QStringLiteral("2.1.346");
    const QString key = agent == AgentKind::codex ? QStringLiteral("tools.codexVersion")
                                                  : QStringLiteral("tools.claudeVersion");
    // A stored value must be three dot-separated numbers with an optional suffix after "-" or "+",
    // such as "1.2.3" or "1.2.3-beta.1". Anything else, including an empty or missing setting,
    // gives the built-in version.
    static const QRegularExpression plainVersion(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+([-+][0-9A-Za-z.]+)?$"));
    const QString stored = settings.value(key).toString().trimmed();
    return plainVersion.match(stored).hasMatch() ? stored : fallback;
}

Command installCommand(AgentKind agent, const Places& places, const QString& version,
                       const QProcessEnvironment& environment) {
    // Falls back to /usr/bin/npm when the PATH holds no npm.
    const QString npm = npmPath(environment).value_or(QStringLiteral("/usr/bin/npm"));
    // The last argument is "<package>@<version>", so npm installs exactly the pinned version into
    // the user's .local prefix.
    return {npm,
            {QStringLiteral("install"), QStringLiteral("-g"), QStringLiteral("--prefix"),
             inHome(places, QStringLiteral(".local")), packageName(agent) + QLatin1Char('@') + version}};
}

std::optional<QString> npmPath(const QProcessEnvironment& environment) {
    const QString npm = onPath(QStringLiteral("npm"), environment);
    if (npm.isEmpty()) return std::nullopt;
    return npm;
}

QString runtimeCommandLine() { return QStringLiteral("sudo apt install nodejs npm"); }

Command runtimeCommand(const QProcessEnvironment& environment) {
    QString sudo = onPath(QStringLiteral("sudo"), environment);
    // Falls back to /usr/bin/sudo when the PATH holds no sudo.
    if (sudo.isEmpty()) sudo = QStringLiteral("/usr/bin/sudo");
    return {sudo, {QStringLiteral("apt"), QStringLiteral("install"), QStringLiteral("nodejs"), QStringLiteral("npm")}};
}

// Returns at once; `done` is called later from the event loop, at most once, by whichever comes
// first of finishing, failing to start, or the timeout.
void run(const Command& command, const QProcessEnvironment& environment, OutputHandler done, int timeLimitMs) {
    // Owned by the application until it answers, so a check still going at the end is not lost memory.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    process->setProcessEnvironment(environment);
    process->setStandardInputFile(QProcess::nullDevice());
    // The timer is a child of the process, so deleting the process also stops and deletes the
    // timer.
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    // The handler lives in shared storage so all three callbacks see one copy. The first to reply
    // empties it, and any later reply finds it empty and returns.
    auto answer = std::make_shared<OutputHandler>(std::move(done));
    const auto reply = [process, answer](std::optional<Output> output) {
        if (!*answer) return;
        const OutputHandler handler = std::move(*answer);
        *answer = nullptr;
        // Disconnecting first stops any later signal from this process from reaching the
        // callbacks.
        process->disconnect();
        // Deletion is deferred because this may run inside one of the process's own signals.
        process->deleteLater();
        // The handler runs only after the process has been detached and queued for deletion.
        handler(std::move(output));
    };
    QObject::connect(process, &QProcess::finished, process, [process, reply](int status, QProcess::ExitStatus) {
        const QString out = QString::fromUtf8(process->readAllStandardOutput());
        const QString err = QString::fromUtf8(process->readAllStandardError());
        // The exit code is passed whatever the exit status, so a crash reports it too. combined is
        // all of standard output followed by all of standard error, not interleaved.
        reply(Output{status, out, out + err});
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [reply](QProcess::ProcessError error) {
        // Only a start failure replies here; after a crash the finished signal still arrives and
        // replies.
        if (error == QProcess::FailedToStart) reply(std::nullopt);
    });
    QObject::connect(limit, &QTimer::timeout, process, [process, reply] {
        // Signals are dropped before the kill so the finished callback cannot reply with partial
        // output. The wait blocks for up to one second while the killed process is reaped.
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
        reply(std::nullopt);
    });
    limit->start(timeLimitMs);
    // The timer starts before the process, so the startup time counts toward the limit.
    process->start();
}

void signInStatus(AgentKind agent, const Places& places, const QProcessEnvironment& environment,
                  std::function<void(AgentSignIn)> done) {
    const auto tool = executable(agent, places);
    if (!tool) {
        // With no tool found, `done` runs at once, before signInStatus returns.
        done(AgentSignIn::notInstalled());
        return;
    }
    const Command check = agent == AgentKind::codex
                              ? Command{*tool, {QStringLiteral("login"), QStringLiteral("status")}}
                              : Command{*tool, {QStringLiteral("auth"), QStringLiteral("status"), QStringLiteral("--json")}};
    run(check, environment, [agent, done = std::move(done)](std::optional<Output> output) {
        // A start failure or a timeout counts as signed out.
        if (!output) return done(AgentSignIn::signedOut());
        done(agent == AgentKind::codex ? codexSignIn(*output) : claudeSignIn(*output));
    });
}

} // namespace vantrel::AgentInstaller
