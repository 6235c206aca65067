#include "Harness/EndToEndLog.h"

#include "Harness/EndToEndRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace vantrel {

void EndToEndLog::start() const {
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QFile file(file_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.close();
}

void EndToEndLog::write(const QString& text) const {
    const QByteArray line = EndToEndRules::logLine(QTime::currentTime(), text).toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
    // A log file that is not there is not made again: the line reached standard error.
    QFile file(file_);
    if (!file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    file.write(line);
}

} // namespace vantrel
