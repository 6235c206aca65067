#pragma once
// One run of the engine executable as a child process: the argument list goes
// to the child as it is (no shell), standard error is read line by line for
// progress and error messages as they come, and the run ends with the child's
// standard output or the sentence the user is shown.

#include "Pipeline/EngineOutput.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel {

class EngineJob : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        bool ok = false;
        bool cancelled = false; // ended by cancel()
        QString output;         // standard output, when ok
        QString failure;        // what the user reads, when not ok
    };

    // The engine beside the application; VANTREL_ENGINE names another one (tests).
    static QString executable();

    // Runs `program` (the engine unless given) with the arguments once start() is called.
    explicit EngineJob(QStringList arguments, QObject* parent = nullptr);
    EngineJob(QString program, QStringList arguments, QObject* parent = nullptr);
    ~EngineJob() override;

    const QStringList& arguments() const { return arguments_; }
    void start();
    // Asks the child to stop; the run then ends as cancelled. Before start() the
    // run ends at once without starting anything.
    void cancel();
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }

signals:
    // Emitted on the interface thread for every progress line.
    void progress(double fraction, const QString& phase);
    // Emitted once per run.
    void finished(const vantrel::EngineJob::Outcome& outcome);

private:
    void readErrors();
    void handleLine(const QString& line);
    void finish(const Outcome& outcome);

    QString program_;
    QStringList arguments_;
    QProcess process_;
    EngineLineBuffer errors_;
    std::optional<QString> lastError_;
    bool cancelled_ = false;
    bool done_ = false;
};

} // namespace vantrel
