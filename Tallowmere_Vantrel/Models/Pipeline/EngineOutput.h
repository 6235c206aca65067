#pragma once
// The engine's standard-error protocol, read line by line as it arrives:
// "progress <fraction> <phase>" reports and "Error: <message>" lines. Pure,
// so the rules are tested without a process.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vantrel {

// Collects bytes as they come and hands back complete lines. Lines are cut at
// line feeds before they are decoded, so a character split across two reads
// arrives whole.
class EngineLineBuffer {
public:
    QStringList append(const QByteArray& chunk);
    // The text after the last line feed, when the stream has ended; empties the buffer.
    std::optional<QString> rest();

private:
    QByteArray pending_;
};

struct EngineProgress {
    double fraction = 0; // as reported, not clamped
    QString phase;
    bool operator==(const EngineProgress&) const = default;
};
struct EngineError {
    QString message;
    bool operator==(const EngineError&) const = default;
};
using EngineLine = std::variant<std::monostate, EngineProgress, EngineError>;

// A progress line has "progress" among its first three blank-separated pieces,
// followed by a number in C-locale syntax; otherwise a line starting with
// "Error:" carries a message (the text after "Error:" and one more character);
// anything else is nothing.
EngineLine parseEngineLine(const QString& line);

// What the user reads when a run fails: the engine's last error message when it
// gave one, else "The engine stopped (code N).".
QString engineFailureText(const std::optional<QString>& lastError, int exitCode);

// A time in seconds as an engine argument: the shortest text that reads back as
// the same number, whole numbers with ".0", exponent form below 0.0001.
QString engineNumber(double seconds);

} // namespace vantrel
