/*
 * Spawns agent tools as session leaders and reaps them when they exit. start() prepares the
 * child's descriptors, session and signal state for posix_spawn. It then watches the pid through a
 * pidfd and socket notifier, or through a shared 250 ms poll when no pidfd opens. Both paths call
 * reap(), which collects the status with waitpid, frees the watch and calls the handler registered
 * by onExit. children_ holds only pids not yet reaped, so onExit on an unknown or reaped pid does
 * nothing.
 */
#include "Agents/ChildProcesses.h"

#include "Agents/ProcessHandles.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

namespace vantrel {

namespace {

// Owns the C handles of one posix_spawn call.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

ChildProcesses::ChildProcesses(QObject* parent) : QObject(parent) {}

ChildProcesses& ChildProcesses::shared() {
    // QPointer clears itself when the application deletes the instance; the next call then makes a
    // new one.
    static QPointer<ChildProcesses> instance;
    if (!instance) instance = new ChildProcesses(QCoreApplication::instance());
    return *instance;
}

pid_t ChildProcesses::start(const Launch& launch) {
    SpawnSetup setup;
    // stdin reads from /dev/null, and stdout and stderr both go to the caller's output descriptor.
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, launch.outputFd, 1);
    posix_spawn_file_actions_adddup2(&setup.actions, launch.outputFd, 2);
    const std::string folder = launch.workingFolder.toStdString();
    posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str());
    // Closes every descriptor from 3 up in the child, so it inherits only these three.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    // Its own session, so that it lives on when the application ends and a stop
    // reaches the commands it runs; default signal handling and mask.
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    // Every signal gets its default action and none stays blocked, whatever the parent had set.
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const std::string program = launch.program.toStdString();
    std::vector<std::string> argumentTexts{program};
    for (const QString& argument : launch.arguments) argumentTexts.push_back(argument.toStdString());
    std::vector<std::string> environmentTexts;
    for (const QString& entry : launch.environment.toStringList()) environmentTexts.push_back(entry.toStdString());
    auto argv = cStringPointers(argumentTexts);
    auto envp = cStringPointers(environmentTexts);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
    if (error != 0) throw std::system_error(error, std::generic_category(), "Couldn't start " + program);

    Child child;
    child.pidfd = openPidfd(pid);
    if (child.pidfd >= 0) {
        ::fcntl(child.pidfd, F_SETFD, FD_CLOEXEC);
        child.notifier = new QSocketNotifier(child.pidfd, QSocketNotifier::Read, this);
        connect(child.notifier, &QSocketNotifier::activated, this, [this, pid] { reap(pid); });
    } else if (!poll_) {
        poll_ = new QTimer(this);
        poll_->setInterval(250);
        connect(poll_, &QTimer::timeout, this, &ChildProcesses::pollAll);
        poll_->start();
    }
    children_.emplace(pid, std::move(child));
    return pid;
}

void ChildProcesses::onExit(pid_t pid, QObject* receiver, ExitHandler onExit) {
    const auto found = children_.find(pid);
    if (found == children_.end()) return;
    found->second.receiver = receiver;
    found->second.handler = std::move(onExit);
}

void ChildProcesses::reap(pid_t pid) {
    const auto found = children_.find(pid);
    if (found == children_.end()) return;
    int status = 0;
    const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    // Under WNOHANG a wake-up before the exit returns 0 and leaves the child watched.
    if (reaped == 0) return; // not exited yet
    Child child = std::move(found->second);
    children_.erase(found);
    if (child.notifier) {
        child.notifier->setEnabled(false);
        child.notifier->deleteLater();
    }
    if (child.pidfd >= 0) ::close(child.pidfd);
    ExitStatus exit;
    // A signalled end carries the signal number; a failed waitpid (-1) gives {-1, false}.
    if (reaped == pid && WIFSIGNALED(status)) exit = {WTERMSIG(status), true};
    else if (reaped == pid && WIFEXITED(status)) exit = {WEXITSTATUS(status), false};
    else exit = {-1, false};
    // The entry is already erased, so the handler runs at most once, and only if both receiver and
    // handler were registered.
    if (child.receiver && child.handler) child.handler(exit);
}

void ChildProcesses::pollAll() {
    std::vector<pid_t> pids;
    // pids are gathered first because reap() erases entries from children_.
    for (const auto& [pid, child] : children_)
        if (child.pidfd < 0) pids.push_back(pid);
    for (pid_t pid : pids) reap(pid);
}

void ChildProcesses::terminate(pid_t pid) {
    if (pid <= 0) return;
    // Signals the whole process group first, since the child leads its own session; if that fails,
    // it signals the pid alone.
    if (::kill(-pid, SIGTERM) != 0) ::kill(pid, SIGTERM);
}

} // namespace vantrel
