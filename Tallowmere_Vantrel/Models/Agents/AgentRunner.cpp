/*
 * Drives one agent run from launch to outcome. start() checks its inputs, creates the log the
 * child writes to, spawns the tool through the shared ChildProcesses, records the run in
 * current.json and begins tailing. reattach() rebuilds that state from current.json after a
 * relaunch. A timer reads new log bytes into AgentRunState. Either the child's exit callback or a
 * failed identity check in tailPass calls finish(), which deletes current.json, decides the
 * outcome and passes it to the finish handler. isRunning_ makes the runner follow at most one run.
 */
#include "Agents/AgentRunner.h"

#include "Agents/AgentArguments.h"
#include "Agents/AgentInstaller.h"
#include "Agents/ChildProcesses.h"
#include "Agents/ProcessIdentity.h"
#include "App/AppFolders.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/SkillsInstaller.h"
#include "VantrelCore.h"

#include <QFile>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// Creates the run's log without ever replacing one: a run id that is taken
// (the same skill started in the same second) gets "-2", "-3"….
struct NewLog {
    std::string id;
    int fd = -1;
};

NewLog createLog(const fs::path& agentFolder, const std::string& baseID) {
    // Tries the base id, then "-2" up to "-999"; O_EXCL makes a taken name fail with EEXIST
    // instead of reopening an existing log.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string id = attempt == 1 ? baseID : baseID + "-" + std::to_string(attempt);
        const fs::path log = agentFolder / (id + ".jsonl");
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) return {id, fd};
        // Any error other than a taken name ends the search at once.
        if (errno != EEXIST) throw std::system_error(errno, std::generic_category(), "Couldn't create " + log.string());
    }
    throw std::system_error(EEXIST, std::generic_category(), "Couldn't name the run's log");
}

// Closes the log on every path out of start(), throws included; the child keeps the copies it
// received as its stdout and stderr.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

AgentRunner::Effects AgentRunner::Effects::system() {
    Effects effects;
    effects.findTool = [](AgentKind agent) {
        return AgentInstaller::executable(agent, AgentInstaller::Places::system());
    };
    effects.installWorkspace = [](const ProjectFolder& folder) {
        SkillsInstaller::install(folder, VantrelCore::version(), false);
    };
    effects.environment = [] { return AppFolders::childEnvironment(); };
    effects.now = [] { return std::chrono::system_clock::now(); };
    return effects;
}

AgentRunner::AgentRunner(QString folder, Effects effects, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), effects_(std::move(effects)), tailer_(new QTimer(this)) {
    tailer_->setInterval(effects_.tailIntervalMs);
    connect(tailer_, &QTimer::timeout, this, &AgentRunner::tailPass);
}

// A run still going keeps going; the app-wide reaper collects it when it ends.
AgentRunner::~AgentRunner() = default;

void AgentRunner::start(AgentKind agent, const QString& skill, const QString& prompt,
                        const std::optional<QString>& session, const std::optional<QString>& model) {
    // A second start while a run is followed is ignored without an error.
    if (isRunning_) return;
    const QString name = displayName(agent);
    const auto tool = effects_.findTool(agent);
    if (!tool) throw AgentStartError((name + QStringLiteral(" isn't installed. Install it in Settings.")).toStdString());
    // An empty model name skips the check; only a non-empty one must pass isSafeValue.
    if (model && !model->isEmpty() && !AgentArguments::isSafeValue(*model))
        throw AgentStartError(
            (QStringLiteral("The model name for ") + name + QStringLiteral(" can't be used. Change it in Settings."))
                .toStdString());
    if (session && !AgentArguments::isSafeValue(*session))
        throw AgentStartError((name + QStringLiteral(" can't go on with that session.")).toStdString());
    if (!AgentRunFiles::isSkillName(skill.toStdString()))
        throw AgentStartError("There is no skill named \"" + skill.toStdString() + "\".");

    const fs::path root(folder_.toStdString());
    effects_.installWorkspace(ProjectFolder(root));
    const fs::path agentFolder = root / ".agent";
    fs::create_directories(agentFolder);

    // A colliding id gets a suffix from createLog, so the record's id and log name come from
    // created.id and not from the base id.
    const NewLog created = createLog(agentFolder, AgentRunFiles::runID(effects_.now(), skill.toStdString()));
    const FileDescriptor log(created.fd);
    const QStringList arguments = agent == AgentKind::codex ? AgentArguments::codex(folder_, prompt, session, model)
                                                            : AgentArguments::claude(prompt, session, model);
    // If the spawn throws, nothing is recorded and FileDescriptor closes the log; the empty log
    // file stays in .agent.
    const pid_t pid = ChildProcesses::shared().start({*tool, arguments, folder_, effects_.environment(), log.get()});

    AgentRunRecord record;
    record.id = created.id;
    record.agent = agent;
    record.skill = skill.toStdString();
    record.pid = pid;
    // This is a second call to now(), so it can fall in a later second than the one in the id.
    record.startedAt = std::chrono::time_point_cast<Date::duration>(effects_.now());
    record.log = created.id + ".jsonl";
    if (session) record.sessionId = session->toStdString();
    record.prompt = prompt.toStdString();
    // Without all three identity fields the run is followed only through its exit callback; after
    // a relaunch recordedProcessIsAlive returns false for it.
    if (const auto identity = ProcessIdentity::of(pid, tool->toStdString())) {
        record.bootId = identity->bootId;
        record.processStart = identity->startTicks;
        record.executable = identity->executable;
    }
    try {
        VantrelJSON::write(record, AgentRunFiles::currentFile(root));
    } catch (...) {
        // Unrecorded, the run could never be followed or stopped, and a later
        // start would run a second agent on the same files.
        ChildProcesses::terminate(pid);
        throw;
    }

    // The runner's state changes only after the record is written, so a failed write leaves the
    // runner idle.
    current_ = record;
    emit currentChanged();
    process_ = pid;
    followExitOf(pid);
    beginTailing();
    // Added after beginTailing, which clears the feed, so this "started" line is the feed's first
    // line.
    appendActivity(ActivityLine::make(ActivityLine::Kind::doing, name + QStringLiteral(" started"), skill));
}

void AgentRunner::stop() {
    if (!isRunning_) return;
    if (process_)
        ChildProcesses::terminate(*process_);
    else if (current_ && recordedProcessIsAlive())
        ChildProcesses::terminate(current_->pid);
    // Set now, before the tool exits; finish() reads it back as stoppedByUser.
    setLastOutcome(AgentOutcome::stopped());
}

void AgentRunner::reattach() {
    if (isRunning_) return;
    AgentRunRecord record;
    try {
        // A missing or unreadable record means there is nothing to follow.
        record = VantrelJSON::read<AgentRunRecord>(AgentRunFiles::currentFile(folder_.toStdString()));
    } catch (...) {
        return;
    }
    current_ = record;
    emit currentChanged();
    // A child of this application (its runner was closed) reports its real end.
    const bool ownChild = ChildProcesses::shared().isWaitingFor(record.pid);
    // A child of this application gets its real exit status through the callback; any other
    // process is judged only by its recorded identity.
    const bool alive = ownChild || recordedProcessIsAlive();
    if (ownChild) {
        process_ = record.pid;
        followExitOf(record.pid);
    }
    beginTailing();
    // The run ended while the app was closed. After reattach() returns, the log is read in full
    // and the run finishes with no exit status, so completed decides the outcome.
    if (!alive)
        QTimer::singleShot(0, this, [this] {
            readNewLogLines();
            finish(std::nullopt);
        });
}

void AgentRunner::followExitOf(pid_t pid) {
    ChildProcesses::shared().onExit(pid, this, [this](ExitStatus exit) {
        // The log tail is read first, so late lines such as the result reach the state that
        // decideOutcome reads.
        readNewLogLines();
        finish(exit);
    });
}

bool AgentRunner::recordedProcessIsAlive() const {
    // Any missing identity field counts as not alive; for a reattached run that is not this app's
    // child, the next tail pass then finishes it.
    if (!current_ || !current_->bootId || !current_->processStart || !current_->executable) return false;
    return ProcessIdentity::matches(current_->pid,
                                    {*current_->bootId, *current_->processStart, *current_->executable});
}

void AgentRunner::beginTailing() {
    const bool wasRunning = isRunning_;
    isRunning_ = true;
    if (!wasRunning) emit isRunningChanged();
    const bool hadFeed = !state_.activity.empty();
    state_.beginRun();
    if (hadFeed) emit activityChanged();
    // Reading restarts at byte 0, so a reattached run replays its whole log into the cleared
    // state.
    offset_ = 0;
    pending_.clear();
    setLastOutcome(std::nullopt);
    tailer_->start();
}

void AgentRunner::tailPass() {
    readNewLogLines();
    // Only a run with no exit callback (process_ empty) is checked here. The second read picks up
    // lines written between the first read and the check.
    if (isRunning_ && !process_ && current_ && !recordedProcessIsAlive()) {
        readNewLogLines();
        // Ended while followed: its status can't be read and counts as 0.
        finish(ExitStatus{});
    }
}

void AgentRunner::readNewLogLines() {
    if (!current_) return;
    QFile log(QString::fromStdString((fs::path(folder_.toStdString()) / ".agent" / current_->log).string()));
    if (!log.open(QIODevice::ReadOnly)) return;
    log.seek(offset_);
    const QByteArray bytes = log.readAll();
    // The offset moves past every byte read, including a partial last line, which waits in
    // pending_ until its line feed arrives.
    offset_ += bytes.size();
    pending_ += bytes;

    AgentRunState::Changes seen;
    qsizetype lineFeed;
    while ((lineFeed = pending_.indexOf('\n')) >= 0) {
        // Whole lines are decoded, so a character split between two reads stays whole.
        const std::string line = QString::fromUtf8(pending_.constData(), lineFeed).toStdString();
        pending_.remove(0, lineFeed + 1);
        // Each line is stamped with the time it was read, not the time it was written.
        const auto changes = state_.apply(AgentEvents::line(line, current_->agent, effects_.now()));
        seen.activity |= changes.activity;
        seen.session |= changes.session;
        seen.result |= changes.result;
        seen.limit |= changes.limit;
    }
    // Result and limit changes emit nothing here; finish() reads them from state_.
    if (seen.activity) emit activityChanged();
    if (seen.session) emit lastSessionIDChanged();
}

void AgentRunner::finish(std::optional<ExitStatus> exit) {
    // Ends a second call, such as an exit callback that arrives after tailPass has already
    // finished the run.
    if (!isRunning_ || !current_) return;
    const AgentRunRecord record = *current_;
    tailer_->stop();
    isRunning_ = false;
    process_.reset();
    std::error_code ignored;
    // Deleting current.json stops a later reattach from following an ended run; a failed removal
    // is ignored.
    fs::remove(AgentRunFiles::currentFile(folder_.toStdString()), ignored);

    OutcomeFacts facts;
    facts.agent = record.agent;
    facts.stoppedByUser = lastOutcome_ && lastOutcome_->kind == AgentOutcome::Kind::stopped;
    facts.limitHint = state_.limitHint;
    facts.resultText = state_.resultText;
    facts.exit = exit;
    facts.completed = state_.completed;
    const AgentOutcome outcome = decideOutcome(facts);

    // Order matters to listeners: the running flag, then the outcome, the closing line, the finish
    // handler and last runFinished.
    emit isRunningChanged();
    setLastOutcome(outcome);
    appendActivity(closingLine(outcome));
    if (onFinish_) onFinish_(record, outcome);
    emit runFinished();
}

void AgentRunner::appendActivity(ActivityLine line) {
    state_.activity.push_back(std::move(line));
    emit activityChanged();
}

void AgentRunner::setLastOutcome(std::optional<AgentOutcome> outcome) {
    // Equal values emit nothing, so clearing an outcome that is already empty is silent.
    if (lastOutcome_ == outcome) return;
    lastOutcome_ = std::move(outcome);
    emit lastOutcomeChanged();
}

QVariantList AgentRunner::activityRows() const {
    QVariantList rows;
    rows.reserve(static_cast<qsizetype>(state_.activity.size()));
    for (const ActivityLine& line : state_.activity) rows << line.toVariant();
    return rows;
}

QString AgentRunner::lastActivityText() const {
    return state_.activity.empty() ? QString() : state_.activity.back().text;
}

QString AgentRunner::currentSkill() const {
    return current_ ? QString::fromStdString(current_->skill) : QString();
}

QString AgentRunner::currentAgent() const { return current_ ? rawValue(current_->agent) : QString(); }

QString AgentRunner::lastOutcomeName() const { return lastOutcome_ ? kindName(lastOutcome_->kind) : QString(); }

} // namespace vantrel
