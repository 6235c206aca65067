#pragma once
// Collects a downloader run's standard output: whole for a look-up, or as
// complete lines for a download, where the bytes themselves are not kept
// past 1 MiB so a long run's progress output never piles up.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantrel {

class OutputCollector {
public:
    explicit OutputCollector(bool streaming) : streaming_(streaming) {}
    // The complete, non-blank lines this chunk finished (none when not streaming).
    QStringList append(const QByteArray& chunk);
    // The unfinished last line, when it is not blank.
    QStringList flush();
    const QByteArray& buffer() const { return buffer_; }

private:
    bool streaming_;
    QByteArray buffer_;
    QString pending_;
};

} // namespace vantrel
