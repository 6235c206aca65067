#pragma once
// Turning one crash diagnostic into the small JSON report the maker's service
// receives: versions, processor, a title, the exception, a signature and up to
// 40 stack frames.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel {

struct CrashDiagnostic {
    std::optional<int> exceptionType;
    std::optional<int> signal;
    QString buildVersion;
    // The call stacks as JSON: {"callStacks": [{"threadAttributed": bool,
    // "callStackRootFrames": [{"binaryName", "offsetIntoBinaryTextSegment", "subFrames"}]}]}.
    QByteArray callStackTree;
};

struct CrashEnvironment {
    QString appVersion;   // the running application's short version
    QString osVersion;
    QString chip;
    QString ownExecutable; // written as "Vantrel" in frames
};

namespace CrashReport {

// "<binary> + <offset>" for each frame of the attributed thread (else the
// first), depth first, a frame before those beneath it.
QStringList frames(const QByteArray& callStackTree, const QString& ownExecutable);
// The report, or none when the crash has no frames.
std::optional<QJsonObject> make(const CrashDiagnostic& diagnostic, const CrashEnvironment& environment);

// The diagnostic a crashed run left behind (see CrashCapture): its signal, and
// its return addresses resolved against its memory map into binaries and offsets.
std::optional<CrashDiagnostic> fromCapturedFile(const QByteArray& content);

// This system's facts for the report.
CrashEnvironment currentEnvironment();
// The processor's name from /proc/cpuinfo, read once.
QString processorName();

} // namespace CrashReport
} // namespace vantrel
