#include "Pipeline/EngineJob.h"

#include "App/AppFolders.h"

#include <QDir>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace vantrel {

QString EngineJob::executable() {
    const QString override = qEnvironmentVariable("VANTREL_ENGINE");
    if (!override.isEmpty()) return override;
    return QDir(AppFolders::engineFolder()).filePath(QStringLiteral("vantrel"));
}

EngineJob::EngineJob(QStringList arguments, QObject* parent)
    : EngineJob(executable(), std::move(arguments), parent) {}

EngineJob::EngineJob(QString program, QStringList arguments, QObject* parent)
    : QObject(parent), program_(std::move(program)), arguments_(std::move(arguments)) {
    process_.setProgram(program_);
    process_.setArguments(arguments_);
    process_.setProcessEnvironment(AppFolders::childEnvironment());
    process_.setStandardInputFile(QProcess::nullDevice());
    // The engine ends with the application, however that ends (a kill, a
    // crash, a logout): what it was doing is picked up at the next launch,
    // never done twice by an orphan and a new run side by side.
    const pid_t application = ::getpid();
    process_.setChildProcessModifier([application] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != application) ::_exit(1);
    });
    connect(&process_, &QProcess::readyReadStandardError, this, &EngineJob::readErrors);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish({false, cancelled_, {}, QStringLiteral("The engine couldn't be started: ") + process_.errorString()});
    });
    connect(&process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus) {
        // Whatever is still unread counts before the failure text is chosen,
        // a last line without a line feed included.
        readErrors();
        if (const auto rest = errors_.rest()) handleLine(*rest);
        const QString output = QString::fromUtf8(process_.readAllStandardOutput());
        // A child ended by a signal reports the signal's number as its code.
        const bool ok = process_.exitStatus() == QProcess::NormalExit && exitCode == 0;
        finish({ok, cancelled_, ok ? output : QString(), ok ? QString() : engineFailureText(lastError_, exitCode)});
    });
}

EngineJob::~EngineJob() {
    // A job dropped while its child runs leaves no child behind.
    if (process_.state() != QProcess::NotRunning) {
        process_.disconnect(this);
        process_.kill();
        process_.waitForFinished(2000);
    }
}

void EngineJob::start() {
    if (done_ || process_.state() != QProcess::NotRunning) return;
    process_.start();
}

void EngineJob::cancel() {
    cancelled_ = true;
    if (process_.state() == QProcess::NotRunning) {
        if (!done_) {
            // Not started (or not yet running): end the run on the next turn of the loop.
            QTimer::singleShot(0, this, [this] { finish({false, true, {}, QStringLiteral("Cancelled.")}); });
        }
        return;
    }
    if (process_.state() == QProcess::Starting)
        connect(&process_, &QProcess::started, this, [this] { process_.terminate(); });
    else
        process_.terminate();
}

void EngineJob::readErrors() {
    for (const QString& line : errors_.append(process_.readAllStandardError())) handleLine(line);
}

void EngineJob::handleLine(const QString& line) {
    const EngineLine parsed = parseEngineLine(line);
    if (const auto* report = std::get_if<EngineProgress>(&parsed))
        emit progress(report->fraction, report->phase);
    else if (const auto* error = std::get_if<EngineError>(&parsed))
        lastError_ = error->message;
}

void EngineJob::finish(const Outcome& outcome) {
    if (done_) return;
    done_ = true;
    emit finished(outcome);
}

} // namespace vantrel
