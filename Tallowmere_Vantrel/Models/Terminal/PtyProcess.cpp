/*
 * Runs one program under forkpty and watches it from the Qt event loop. start builds every
 * argument and environment string before forking. It then learns through a close-on-exec pipe
 * whether execve succeeded: an errno written to the pipe means failure, and a closed pipe means
 * the program is running. The master side of the terminal is read by a socket notifier that emits
 * output. The end is noticed through a pidfd notifier, or without one through a 100 ms poll; both
 * call checkExit, which reaps the child, reads the last output, closes the descriptors and queues
 * finished.
 */
#include "Terminal/PtyProcess.h"

#include "Agents/ProcessHandles.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vantrel {

namespace {

// Reads an int the child wrote before exec failed; none when exec closed the pipe.
std::optional<int> readExecError(int fd) {
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &error, sizeof error);
        if (got == sizeof error) return error;
        // A read interrupted by a signal is retried rather than taken as a successful exec.
        if (got < 0 && errno == EINTR) continue;
        return std::nullopt;
    }
}

} // namespace

PtyProcess::PtyProcess(QObject* parent) : QObject(parent) {}

PtyProcess::~PtyProcess() {
    if (pid_ > 0) {
        ::kill(-pid_, SIGHUP);
        ::kill(-pid_, SIGTERM);
        // A short grace, then the program is made to end: it is reaped here, never left a zombie.
        int status = 0;
        pid_t reaped = 0;
        // Up to 50 checks 10 ms apart, so about half a second for SIGHUP or SIGTERM to work before
        // SIGKILL; the negative pid reaches the whole group the session leader heads.
        for (int i = 0; i < 50 && (reaped = ::waitpid(pid_, &status, WNOHANG)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (reaped == 0) {
            ::kill(-pid_, SIGKILL);
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    closeTerminal();
}

bool PtyProcess::start(const QString& program, const QString& name, const QStringList& arguments,
                       const QStringList& environment, const QString& workingFolder, int rows, int cols) {
    // A second start while a program or its terminal is still held is refused, and no finished is
    // queued for it.
    if (pid_ > 0 || master_ >= 0) return false;
    // Everything the child needs is made before the fork: after it, only calls
    // that are safe in a forked copy of a threaded process.
    const std::string path = program.toStdString();
    const std::string folder = workingFolder.toStdString();
    std::vector<std::string> argumentTexts{name.toStdString()};
    for (const QString& argument : arguments) argumentTexts.push_back(argument.toStdString());
    std::vector<std::string> environmentTexts;
    for (const QString& entry : environment) environmentTexts.push_back(entry.toStdString());
    auto argv = cStringPointers(argumentTexts);
    auto envp = cStringPointers(environmentTexts);

    startError_ = 0;
    // A failure is reported both by the false return and by finished(-1); the signal is queued so
    // the caller has the return value before the signal arrives.
    const auto failLater = [this](int error) {
        startError_ = error;
        QMetaObject::invokeMethod(this, [this] { emit finished(-1); }, Qt::QueuedConnection);
        return false;
    };

    int report[2];
    // The pipe is close-on-exec, so a successful execve closes the child's end and the parent's
    // read then returns 0.
    if (::pipe2(report, O_CLOEXEC) != 0) return failLater(errno);
    winsize size{};
    // A zero or negative size falls back to 24 × 80.
    size.ws_row = static_cast<unsigned short>(rows > 0 ? rows : 24);
    size.ws_col = static_cast<unsigned short>(cols > 0 ? cols : 80);
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return failLater(error);
    }
    if (pid == 0) {
        ::close(report[0]);
        // The forked child has the parent's signal mask and ignored signals, which execve would
        // pass on to the program, so both are reset to defaults.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) ::signal(signal, SIG_DFL);
        int error = 0;
        if (::chdir(folder.c_str()) != 0) error = errno;
        if (error == 0) {
            ::execve(path.c_str(), argv.data(), envp.data());
            error = errno;
        }
        // Reached only when chdir or execve failed; _exit then skips the destructors and exit
        // handlers of the copied process.
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    // Blocks until the child has either run execve or reported its errno.
    const std::optional<int> execError = readExecError(report[0]);
    ::close(report[0]);
    if (execError) {
        // The child has already ended with 127; it is reaped so that no zombie is left.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(master);
        return failLater(*execError);
    }

    pid_ = pid;
    master_ = master;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    reader_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(reader_, &QSocketNotifier::activated, this, &PtyProcess::readOutput);
    pidfd_ = openPidfd(pid_);
    // With a pidfd, the end is noticed as soon as it becomes readable; without one, checkExit is
    // polled every 100 ms.
    if (pidfd_ >= 0) {
        ::fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
        exitNotifier_ = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
        connect(exitNotifier_, &QSocketNotifier::activated, this, &PtyProcess::checkExit);
    } else {
        exitPoll_ = new QTimer(this);
        exitPoll_->setInterval(100);
        connect(exitPoll_, &QTimer::timeout, this, &PtyProcess::checkExit);
        exitPoll_->start();
    }
    return true;
}

void PtyProcess::write(const QByteArray& bytes) {
    if (master_ < 0) return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A partial write moves done forward, and the loop sends the rest.
        const ssize_t wrote = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (wrote > 0) {
            done += wrote;
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else if (wrote < 0 && errno == EAGAIN) {
            // The program isn't reading: typed keys wait a moment, then are dropped.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!isRunning()) return;
        } else {
            return;
        }
    }
}

void PtyProcess::resize(int rows, int cols) {
    if (master_ < 0 || rows <= 0 || cols <= 0) return;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyProcess::terminate() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGHUP);
    if (::kill(-pid_, SIGTERM) != 0) ::kill(pid_, SIGTERM);
}

void PtyProcess::readOutput() {
    if (master_ < 0) return;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got > 0) {
            emit output(QByteArray(buffer, static_cast<qsizetype>(got)));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // EAGAIN: all read for now. EIO or 0: every holder of the terminal has closed it.
        if (got == 0 || (got < 0 && errno != EAGAIN)) {
            // A closed terminal stays readable, so the notifier is turned off to keep it from
            // firing again and again; the end itself is found by checkExit.
            if (reader_) reader_->setEnabled(false);
        }
        return;
    }
}

void PtyProcess::checkExit() {
    if (pid_ <= 0) return;
    int status = 0;
    // A result of -1 is still taken as the end, with no status.
    const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
    if (reaped == 0) return;
    pid_ = -1;
    // What the program printed before it ended is shown before its end is told.
    readOutput();
    closeTerminal();
    std::optional<int> code;
    if (reaped > 0 && WIFEXITED(status)) code = WEXITSTATUS(status);
    QMetaObject::invokeMethod(this, [this, code] { emit finished(code); }, Qt::QueuedConnection);
}

void PtyProcess::closeTerminal() {
    // Their own signals may be running: deleted once back in the event loop.
    for (QObject* watcher : {static_cast<QObject*>(reader_), static_cast<QObject*>(exitNotifier_),
                             static_cast<QObject*>(exitPoll_)}) {
        if (!watcher) continue;
        if (auto* notifier = qobject_cast<QSocketNotifier*>(watcher)) notifier->setEnabled(false);
        if (auto* timer = qobject_cast<QTimer*>(watcher)) timer->stop();
        watcher->deleteLater();
    }
    reader_ = nullptr;
    exitNotifier_ = nullptr;
    exitPoll_ = nullptr;
    // Descriptors are set to -1 after closing, so a later call, such as the destructor's after
    // checkExit, closes nothing twice.
    if (pidfd_ >= 0) ::close(pidfd_);
    pidfd_ = -1;
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

} // namespace vantrel
