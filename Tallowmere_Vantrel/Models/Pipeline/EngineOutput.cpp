/*
 * Turns the engine's standard-error bytes into lines and parses each one as progress, error or
 * nothing. It also formats failure texts and time arguments. EngineLineBuffer keeps an unfinished
 * tail between appends, and rest() hands that tail over once the stream ends.
 */
#include "Pipeline/EngineOutput.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace vantrel {

QStringList EngineLineBuffer::append(const QByteArray& chunk) {
    pending_.append(chunk);
    QStringList lines;
    qsizetype start = 0;
    // Each pass cuts from start to the next line feed. For example, "ab\ncd" yields "ab", start
    // becomes 3, and "cd" stays pending for the next chunk.
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n', start)) {
        // Only '\n' ends a line, so a "\r\n" ending leaves the '\r' on the line.
        lines << QString::fromUtf8(pending_.constData() + start, end - start);
        start = end + 1;
    }
    pending_.remove(0, start);
    return lines;
}

std::optional<QString> EngineLineBuffer::rest() {
    if (pending_.isEmpty()) return std::nullopt;
    QString line = QString::fromUtf8(pending_);
    pending_.clear();
    return line;
}

namespace {

// The whole piece is one number in the C locale; none otherwise.
std::optional<double> number(const QString& piece) {
    const std::string text = piece.toStdString();
    if (text.empty()) return std::nullopt;
    double value = 0;
    // from_chars ignores the locale and rejects leading blanks and a leading '+'. The end check
    // rejects trailing text such as "0.5x".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// At most four pieces: three cut at blanks, then the rest of the line unchanged.
QStringList pieces(const QString& line) {
    QStringList result;
    qsizetype at = 0;
    // For example, "progress 0.5 reading the audio" gives "progress", "0.5", "reading" and "the
    // audio". The fourth piece keeps its inner blanks.
    while (result.size() < 3) {
        while (at < line.size() && line[at] == QLatin1Char(' ')) ++at;
        if (at >= line.size()) return result;
        qsizetype end = line.indexOf(QLatin1Char(' '), at);
        if (end < 0) end = line.size();
        result << line.mid(at, end - at);
        at = end + 1;
    }
    if (at < line.size()) result << line.mid(at);
    return result;
}

} // namespace

EngineLine parseEngineLine(const QString& line) {
    const QStringList parts = pieces(line);
    // "progress" may be any of the first three pieces, after a prefix. A following piece that is
    // not a number falls through to the error check.
    const qsizetype word = parts.indexOf(QStringLiteral("progress"));
    if (word >= 0 && word + 1 < parts.size()) {
        if (const auto fraction = number(parts[word + 1]))
            return EngineProgress{*fraction, parts.mid(word + 2).join(QLatin1Char(' '))};
    }
    // mid(7) drops "Error:" and the one character after it, whatever that is.
    if (line.startsWith(QLatin1String("Error:"))) return EngineError{line.mid(7)};
    return std::monostate{};
}

QString engineFailureText(const std::optional<QString>& lastError, int exitCode) {
    if (lastError) return *lastError;
    return QStringLiteral("The engine stopped (code %1).").arg(exitCode);
}

QString engineNumber(double seconds) {
    char buffer[64];
    // Zero is not tiny: it prints "0" and becomes "0.0".
    const bool tiny = seconds != 0 && std::fabs(seconds) < 0.0001;
    const auto format = tiny ? std::chars_format::scientific : std::chars_format::fixed;
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, format);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // Whole values gain ".0", so 12 gives "12.0" while 1.5 stays "1.5".
    if (!tiny && text.find('.') == std::string::npos) text += ".0"; // exponent form reads "5e-05"
    return QString::fromStdString(text);
}

} // namespace vantrel
