#pragma once
// The log of a scripted run: each line the time of day, a blank and the text,
// written to standard error and appended to the log file when it can be.

#include <QString>

namespace vantrel {

class EndToEndLog {
public:
    explicit EndToEndLog(QString file) : file_(std::move(file)) {}
    const QString& file() const { return file_; }
    // Makes the folder and an empty log (one of an earlier run is emptied).
    void start() const;
    void write(const QString& text) const;

private:
    QString file_;
};

} // namespace vantrel
