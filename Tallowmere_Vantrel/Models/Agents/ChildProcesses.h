#pragma once
// Starts programs that must outlive whoever started them (agent runs): each in
// a session of its own, owned by no QProcess, and reaps every one of them when
// it exits, whether or not anybody still waits for it.

#include "Agents/AgentOutcome.h"

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <map>

class QSocketNotifier;
class QTimer;

namespace vantrel {

class ChildProcesses : public QObject {
    Q_OBJECT
public:
    struct Launch {
        QString program;
        QStringList arguments;
        QString workingFolder;
        QProcessEnvironment environment;
        int outputFd = -1; // standard output and standard error; standard input is /dev/null
    };
    using ExitHandler = std::function<void(ExitStatus)>;

    // The one instance, living as long as the application object.
    static ChildProcesses& shared();

    // Starts the program directly (no shell) in its own session. Throws
    // std::system_error when it cannot be started.
    pid_t start(const Launch& launch);
    // Calls `onExit` on this thread once the child has exited and been reaped,
    // unless `receiver` is gone by then.
    void onExit(pid_t pid, QObject* receiver, ExitHandler onExit);
    // Whether the process is a child started here that has not been reaped.
    bool isWaitingFor(pid_t pid) const { return children_.count(pid) > 0; }

    // SIGTERM to the process's group (the session it leads), else to the process.
    static void terminate(pid_t pid);

private:
    explicit ChildProcesses(QObject* parent);
    struct Child {
        int pidfd = -1;
        QSocketNotifier* notifier = nullptr;
        QPointer<QObject> receiver;
        ExitHandler handler;
    };
    void reap(pid_t pid);
    void pollAll();

    std::map<pid_t, Child> children_;
    QTimer* poll_ = nullptr; // only for kernels without process file descriptors
};

} // namespace vantrel
