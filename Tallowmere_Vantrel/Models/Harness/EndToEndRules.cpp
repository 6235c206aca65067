/*
 * Builds the fixed texts the scripted runs log and name files with: screenshot names, log lines,
 * the planning status line, the input monitor's lines and the link importer's status. Each
 * function only turns its arguments into text. The link status text lists its size choices through
 * choiceText and writes the duration through shortestDecimal.
 */
#include "Harness/EndToEndRules.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace vantrel::EndToEndRules {

namespace {
// Separator between the parts of the planning status line and of the ready text.
const QString dot = QStringLiteral(" \u00B7 ");
}

QString screenshotFileName(int counter, const QString& name, int windowIndex) {
    // Counter 3, name "done" and window 0 give "03-done.png", and window 1 gives "03-done-1.png".
    // The width of two is only a minimum, so counter 123 stays "123".
    QString file = QStringLiteral("%1-%2").arg(counter, 2, 10, QLatin1Char('0')).arg(name);
    if (windowIndex > 0) file += QStringLiteral("-%1").arg(windowIndex);
    return file + QStringLiteral(".png");
}

QString statusScreenshotName(const QString& label) {
    return label.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString planningStatusLine(const QString& label, int rendered, int total, bool copyLoaded) {
    return label + dot + QString::number(rendered) + QLatin1Char('/') + QString::number(total) +
           QStringLiteral(" rendered") + dot + QStringLiteral("copy ") +
           (copyLoaded ? QStringLiteral("true") : QStringLiteral("false"));
}

QString logLine(const QTime& time, const QString& text) {
    return time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text + QLatin1Char('\n');
}

QString keyDescription(int keyCode) { return QStringLiteral("key code %1").arg(keyCode); }

QString inputLine(const QString& description, const std::optional<QString>& windowTitle) {
    return QStringLiteral("Input received: ") + description + QStringLiteral(" in ") +
           windowTitle.value_or(QStringLiteral("no window"));
}

QString fixed2(double value) { return QString::number(value, 'f', 2); }

QString shortestDecimal(double value) {
    char buffer[64];
    // std::to_chars with no format gives the shortest text that reads back as the same double,
    // without any locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // 3.0 comes out as "3" and gets ".0" added; "1e+20" keeps its exponent as it is; infinity and
    // NaN get nothing added.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && std::isfinite(value))
        text += QStringLiteral(".0");
    return text;
}

QString choiceText(const LinkChoice& choice) {
    QStringList ids;
    for (const std::string& id : choice.formatIDs()) ids << QString::fromStdString(id);
    // The size counts only when the video size is known, and a missing audio size adds nothing.
    // Integer division truncates, so 12,999,999 bytes shows as 12 MB.
    const int64_t bytes = choice.videoBytes ? *choice.videoBytes + choice.audioBytes.value_or(0) : 0;
    return QString::fromStdString(choice.label) + QLatin1Char(' ') + QString::fromStdString(choice.codec) +
           QLatin1Char(' ') + ids.join(QLatin1Char('+')) + QLatin1Char(' ') + QString::number(bytes / 1'000'000) +
           QStringLiteral(" MB");
}

QString linkStatusText(const LinkPhase& phase) {
    if (phase.phase == QLatin1String("lookingUp")) return QStringLiteral("looking up");
    if (phase.phase == QLatin1String("gettingTools"))
        return QStringLiteral("getting tools %1 of %2 MB").arg(phase.done / 10'000'000 * 10).arg(phase.total / 1'000'000);
    if (phase.phase == QLatin1String("ready") && phase.video) {
        QStringList choices;
        for (const LinkChoice& choice : phase.video->choices) choices << choiceText(choice);
        return QStringLiteral("ready: ") + QString::fromStdString(phase.video->title) + dot +
               QString::fromStdString(phase.video->site) + dot + shortestDecimal(phase.video->duration.value_or(0)) +
               QStringLiteral(" s") + dot + choices.join(QStringLiteral(", "));
    }
    if (phase.phase == QLatin1String("downloading")) {
        // A zero total is divided by one instead of zero.
        const double fraction = double(phase.done) / double(std::max<int64_t>(phase.total, 1));
        // Steps of ten percent, rounded down: a fraction of 0.47 gives int(4.7) = 4, shown as 40%.
        return QStringLiteral("downloading %1%").arg(int(fraction * 10) * 10);
    }
    if (phase.phase == QLatin1String("merging")) return QStringLiteral("merging");
    if (phase.phase == QLatin1String("failed"))
        return QStringLiteral("failed: ") + phase.failureMessage + QStringLiteral(" [") +
               phase.failureDetail.value_or(QString()) + QLatin1Char(']');
    // "ready" without a video, and any phase not matched above, end up here.
    return phase.phase == QLatin1String("ready") ? QStringLiteral("ready") : QStringLiteral("idle");
}

int pickChoice(const std::vector<LinkChoice>& choices, const std::optional<QString>& extra) {
    // With duplicate labels the first match wins; an unmatched or absent extra falls back to index
    // 0.
    if (extra)
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (QString::fromStdString(choices[i].label) == *extra) return int(i);
    return choices.empty() ? -1 : 0;
}

} // namespace vantrel::EndToEndRules
