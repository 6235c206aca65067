#pragma once
// One program in a pseudo-terminal: started directly (no shell) with an
// argument list, an environment and a working folder; its output read as it
// comes, input written to it, its end reported once with its exit status.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <optional>

class QSocketNotifier;
class QTimer;

namespace vantrel {

class PtyProcess : public QObject {
    Q_OBJECT
public:
    explicit PtyProcess(QObject* parent = nullptr);
    // Ends a program still running (the whole session it leads) and reaps it.
    ~PtyProcess() override;

    // Starts `program` with argument zero `name`, the arguments, the
    // "NAME=value" environment and the working folder, in a terminal of the
    // given size. False when it could not be started; `finished` then follows
    // with -1 from the event loop.
    bool start(const QString& program, const QString& name, const QStringList& arguments,
               const QStringList& environment, const QString& workingFolder, int rows, int cols);

    bool isRunning() const { return pid_ > 0; }
    // Why the last start failed (an errno value); 0 when it did not.
    int startError() const { return startError_; }
    pid_t pid() const { return pid_; }

    // Bytes typed into the terminal.
    void write(const QByteArray& bytes);
    void resize(int rows, int cols);
    // SIGHUP and SIGTERM to the program's session; `finished` follows when it ends.
    void terminate();

signals:
    void output(const QByteArray& bytes);
    // The exit status, none when the program was ended by a signal; -1 when it never started.
    void finished(std::optional<int> status);

private:
    void readOutput();
    void checkExit();
    void closeTerminal();

    pid_t pid_ = -1;
    int startError_ = 0;
    int master_ = -1;
    int pidfd_ = -1;
    QSocketNotifier* reader_ = nullptr;
    QSocketNotifier* exitNotifier_ = nullptr;
    QTimer* exitPoll_ = nullptr;
};

} // namespace vantrel
