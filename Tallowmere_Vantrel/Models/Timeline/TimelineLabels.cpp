/*
 * Formats seconds and builds the timeline's chip and help texts as QStrings. Numbers go through
 * printf-style formats into a small buffer, and the rest is fixed English phrasing.
 */
#include "TimelineLabels.h"

#include "Kit/TimeLabels.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace vantrel {
namespace {

// snprintf cuts any output longer than 63 characters.
QString formatted(const char* format, auto... values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return QString::fromLatin1(buffer);
}

// NaN, infinities, zero and negatives all become 0.
double nonNegative(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

} // namespace

QString timeLabel(double seconds) {
    const double x = nonNegative(seconds);
    // Decided on the value itself: 9.96 is under ten and reads "10.0 s".
    if (x < 10 && x != std::trunc(x)) return formatted("%.1f s", x);
    // The 1e15 cap keeps the cast within long long. 75.4 gives 75 whole seconds and reads "1:15";
    // 7.0 reads "0:07".
    const long long whole = static_cast<long long>(std::trunc(std::min(x, 1e15)));
    return formatted("%lld:%02lld", whole / 60, whole % 60);
}

QString playheadLabel(double seconds) {
    // For 75.4 s: minutes 1, remainder 15.4, printed "01:15.4". %04.1f pads 5.0 to "05.0".
    const double x = std::min(nonNegative(seconds), 1e15);
    const long long minutes = static_cast<long long>(std::trunc(x)) / 60;
    return formatted("%02lld:%04.1f", minutes, std::fmod(x, 60.0));
}

QString trimReadout(TimelineEdge edge, double seconds) {
    // %+ always prints a sign: 1 gives "+1.0 s", and -2.5 gives "-2.5 s".
    return formatted("%s %+.1f s", edge == TimelineEdge::end ? "End" : "Start", seconds);
}

QString partOutlineHelp(int index, double length) {
    // Parts are counted from 1 for the reader, and negative lengths read as 0.
    return QStringLiteral("Part %1 · %2. Click to select, then Delete to remove it.")
        .arg(index + 1)
        .arg(timeLabel(std::max(length, 0.0)));
}

QString cutTickHelp(CutList::Removal::Reason reason, double length) {
    // Any reason other than pause is called filler.
    const QString what = reason == CutList::Removal::Reason::pause ? QStringLiteral("Pause") : QStringLiteral("Filler");
    return QStringLiteral("%1 of %2 cut here. Click to keep it.").arg(what, timeLabel(std::max(length, 0.0)));
}

QString restoreHelp(double length) {
    return QStringLiteral("A deleted part of %1 was here. Click to bring it back.").arg(timeLabel(std::max(length, 0.0)));
}

QString storyLabel(int index, const StoryPart& part) {
    // A part's own label wins. Otherwise the chip shows its one-based number and start time.
    if (part.label) return QString::fromStdString(*part.label);
    return QStringLiteral("Part %1 · from %2").arg(index + 1).arg(durationLabel(part.start));
}

QString bumperBadge(const QString& title, double length) {
    // The length is shown with one decimal: 3 gives "Intro · 3.0 s".
    return title + QStringLiteral(" · ") + formatted("%.1f", length) + QStringLiteral(" s");
}

QString bumperHelp(const QString& title, double length) {
    return title + QStringLiteral(", ") + formatted("%.1f", length) +
           QStringLiteral(" s. Click to play from here. Change it in Brand.");
}

QString brollLabel(const BRoll& item) {
    // This label is shown until the item has a file, then only the file's name: "/a/b/clip.mp4"
    // reads "clip.mp4".
    QString name = QStringLiteral("Finding footage");
    if (item.file) name = QString::fromStdString(std::filesystem::path(*item.file).filename().string());
    QString placement;
    switch (item.mode) {
    case BRoll::Mode::fill: placement = QStringLiteral("Full"); break;
    case BRoll::Mode::pip: placement = QStringLiteral("Corner"); break;
    case BRoll::Mode::split: placement = QStringLiteral("Split"); break;
    }
    return name + QStringLiteral(" · ") + placement;
}

LayoutLabel layoutLabel(LayoutMode mode, const std::optional<std::string>& speaker,
                        const QMap<QString, QString>& speakerNames) {
    // Layouts with their own name return at once. fill and autoLayout fall through to be named by
    // their speaker.
    switch (mode) {
    case LayoutMode::split: return {QStringLiteral("Split"), QStringLiteral("rectangle.split.1x2")};
    case LayoutMode::screenshare: return {QStringLiteral("Screen"), QStringLiteral("display")};
    case LayoutMode::three: return {QStringLiteral("Three"), QStringLiteral("rectangle.split.3x1")};
    case LayoutMode::four: return {QStringLiteral("Four"), QStringLiteral("square.grid.2x2")};
    case LayoutMode::gameplay: return {QStringLiteral("Gameplay"), QStringLiteral("gamecontroller")};
    case LayoutMode::fill:
    case LayoutMode::autoLayout: break;
    }
    const QString icon = QStringLiteral("rectangle.portrait");
    if (!speaker) return {QStringLiteral("Fill"), icon};
    // A speaker of "manual" reads "Framed by you" and is never looked up.
    if (*speaker == "manual") return {QStringLiteral("Framed by you"), icon};
    const auto name = speakerNames.constFind(QString::fromStdString(*speaker));
    // A speaker id missing from speakerNames reads as plain "Fill".
    if (name == speakerNames.constEnd()) return {QStringLiteral("Fill"), icon};
    return {QStringLiteral("Fill · ") + *name, icon};
}

QString layoutHelp(const QString& label, double length) {
    return label + QStringLiteral(" · ") + timeLabel(std::max(length, 0.0)) + QStringLiteral(". Click to change its layout.");
}

} // namespace vantrel
