/*
 * When streaming, splits a downloader's output into complete trimmed lines and holds the
 * unfinished tail until more arrives or flush hands it out. Without streaming it only keeps the
 * raw bytes.
 */
#include "LinkImport/OutputCollector.h"

namespace vantrel {

namespace {
constexpr qsizetype bufferLimit = 1048576;
}

QStringList OutputCollector::append(const QByteArray& chunk) {
    buffer_.append(chunk);
    if (!streaming_) return {};
    // Past 1 MiB the raw copy is dropped; lines still come from pending_.
    if (buffer_.size() > bufferLimit) buffer_.clear();
    pending_ += QString::fromUtf8(chunk);
    QStringList pieces = pending_.split(QLatin1Char('\n'));
    pending_ = pieces.takeLast();
    QStringList lines;
    for (const QString& piece : pieces) {
        const QString line = piece.trimmed();
        if (!line.isEmpty()) lines.append(line);
    }
    return lines;
}

QStringList OutputCollector::flush() {
    const QString line = pending_.trimmed();
    pending_.clear();
    return line.isEmpty() ? QStringList() : QStringList{line};
}

} // namespace vantrel
