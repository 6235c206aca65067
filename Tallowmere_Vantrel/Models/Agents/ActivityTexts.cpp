// The plain sentences the feed shows for the agent's tool calls: what it reads,
// writes and runs, never a path beyond the last file name.

#include "Agents/AgentEvents.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdint>

namespace vantrel::AgentEvents {

namespace {

// Gives an empty text when the input is not an object, lacks the key, or holds something other
// than a string there. A missing file_path or command therefore reads as empty instead of
// throwing.
QString stringMember(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return QString::fromStdString(found->get<std::string>());
}

// The last component of a path read as a file path: "a/b/SKILL.md" gives "SKILL.md".
QString lastComponent(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    // Trailing slashes are chopped first but never the last character, so "a/b/" gives "b" and a
    // lone "/" stays "/".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // With no slash, or a one-character path, the text comes back as it is; an empty path stays
    // empty.
    return slash < 0 || path.size() == 1 ? path : path.mid(slash + 1);
}

bool isNumberWord(const QString& word) {
    // Matches a whole word of optional sign, digits, optional fraction and optional exponent, such
    // as "65", "-1.5", ".5" or "1e3"; the anchors make "65s" fail.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(word).hasMatch();
}

// Writes whole seconds as m:ss below an hour and h:mm:ss from an hour up, with the sign in front.
// For example 65 gives "1:05", 5 gives "0:05", 3725 gives "1:02:05" and -65 gives "-1:05".
QString clock(std::int64_t seconds) {
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    // The caller keeps magnitudes below 9.2e18, so this negation stays within std::int64_t.
    const std::int64_t s = seconds < 0 ? -seconds : seconds;
    if (s < 3600)
        return sign + QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return sign + QStringLiteral("%1:%2:%3")
                      .arg(s / 3600)
                      .arg(s % 3600 / 60, 2, 10, QLatin1Char('0'))
                      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Splits on spaces and equals signs, so "--at=65" yields the word "65". Each word loses its outer
// quotes, is tested as a number, rounded and written as a clock, and the first two numbers form
// the range. For example "vantrel frames --at 65 --to 92" gives "1:05 to 1:32".
std::optional<QString> timeRange(const QString& command) {
    static const QRegularExpression separators(QStringLiteral("[ =]"));
    QStringList times;
    for (QString word : command.split(separators, Qt::SkipEmptyParts)) {
        // Commands wrapped in a shell call carry quotes around their last word.
        while (!word.isEmpty() && (word.front() == QLatin1Char('\'') || word.front() == QLatin1Char('"')))
            word.remove(0, 1);
        while (!word.isEmpty() && (word.back() == QLatin1Char('\'') || word.back() == QLatin1Char('"')))
            word.chop(1);
        if (!isNumberWord(word)) continue;
        // std::round sends halves away from zero, so "64.5" becomes 65 seconds.
        const double rounded = std::round(word.toDouble());
        // A number no clock can show (1e30) is passed over.
        if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18) continue;
        times << clock(static_cast<std::int64_t>(rounded));
        // Any numbers after the second are ignored.
        if (times.size() == 2) break;
    }
    // A command with no number-like word gives a line with no detail.
    if (times.isEmpty()) return std::nullopt;
    return times.join(QStringLiteral(" to "));
}

// Reads are "doing" lines, writes and edits are "done" lines, and shell commands are matched by
// the vantrel subcommand they contain; any other tool gives "Working". Only the last component of
// file_path ever reaches the text.
ActivityLine activity(const QString& tool, const nlohmann::json& input) {
    using Kind = ActivityLine::Kind;
    // Both are empty when the input lacks them, so a Read with no file_path shows "Reading " with
    // nothing after it.
    const QString name = lastComponent(stringMember(input, "file_path"));
    const QString command = stringMember(input, "command");

    if (tool == QLatin1String("Read")) {
        // Checked in order: an exact SKILL.md, then names beginning with "transcript", then names
        // ending in ".jpg".
        if (name == QLatin1String("SKILL.md")) return ActivityLine::make(Kind::doing, QStringLiteral("Reading its instructions"));
        if (name.startsWith(QLatin1String("transcript")))
            return ActivityLine::make(Kind::doing, QStringLiteral("Reading the transcript"));
        if (name.endsWith(QLatin1String(".jpg"))) return ActivityLine::make(Kind::doing, QStringLiteral("Looking at a frame"));
        return ActivityLine::make(Kind::doing, QStringLiteral("Reading ") + name);
    }
    // All three editing tools share the same texts; only clips.json and copy.json get their own
    // sentences.
    if (tool == QLatin1String("Write") || tool == QLatin1String("Edit") || tool == QLatin1String("MultiEdit")) {
        if (name == QLatin1String("clips.json")) return ActivityLine::make(Kind::done, QStringLiteral("Updated the clip plan"));
        if (name == QLatin1String("copy.json"))
            return ActivityLine::make(Kind::done, QStringLiteral("Updated the written copy"));
        return ActivityLine::make(Kind::done, QStringLiteral("Saved ") + name);
    }
    if (tool == QLatin1String("Bash")) {
        // These are substring tests taken in this order, so a command naming two subcommands gets
        // the first one listed here. Only transcript and frames carry a time range as the detail.
        if (command.contains(QLatin1String("vantrel locate")))
            return ActivityLine::make(Kind::doing, QStringLiteral("Finding exact start and end times"));
        if (command.contains(QLatin1String("vantrel transcript")))
            return ActivityLine::make(Kind::doing, QStringLiteral("Reading words around a moment"), timeRange(command));
        if (command.contains(QLatin1String("vantrel frames")))
            return ActivityLine::make(Kind::doing, QStringLiteral("Checking a visual moment"), timeRange(command));
        if (command.contains(QLatin1String("vantrel validate")))
            return ActivityLine::make(Kind::doing, QStringLiteral("Checking the files"));
        if (command.contains(QLatin1String("vantrel style")))
            return ActivityLine::make(Kind::doing, QStringLiteral("Reading the episode style"));
        return ActivityLine::make(Kind::doing, QStringLiteral("Working"));
    }
    // Both search tools share one sentence, whatever their pattern.
    if (tool == QLatin1String("Glob") || tool == QLatin1String("Grep"))
        return ActivityLine::make(Kind::doing, QStringLiteral("Looking through the episode files"));
    return ActivityLine::make(Kind::doing, QStringLiteral("Working"));
}

} // namespace vantrel::AgentEvents
