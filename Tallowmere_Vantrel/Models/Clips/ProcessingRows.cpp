/*
 * Turns one Inputs snapshot of an episode's processing into four fixed rows: copying,
 * transcription, finding clips and making previews. Each row after the first picks its state from
 * a chain of checks in priority order, so a finished transcript outranks a problem, and a pause
 * outranks planning. pauseText, sourceSizeText and percent format the detail and figure texts. The
 * locale passed in formats every number, time and size.
 */
#include "Clips/ProcessingRows.h"

#include <algorithm>
#include <cmath>

namespace vantrel::ProcessingRows {

QString pauseText(const std::optional<QDateTime>& until, const QDateTime& now, const QLocale& locale) {
    // An invalid now skips the "shortly" check, so a known reset time is still shown as a clock
    // time.
    if (until && now.isValid() && *until <= now) return QStringLiteral("Resumes shortly");
    if (until) return QStringLiteral("Resumes at ") + locale.toString(until->toLocalTime().time(), QLocale::ShortFormat);
    return QStringLiteral("Resumes when your plan resets");
}

QString sourceSizeText(bool hasInfo, qint64 bytes, const QLocale& locale) {
    if (!hasInfo) return {};
    // Negative byte counts show as zero; sizes use 1000-based units with one decimal.
    return locale.formattedDataSize(std::max<qint64>(bytes, 0), 1, QLocale::DataSizeSIFormat);
}

int percent(double progress) {
    // NaN or infinity gives 0; otherwise the value is clamped and truncated, so 0.456 gives 45 and
    // 1.7 gives 100.
    if (!std::isfinite(progress)) return 0;
    return static_cast<int>(std::clamp(progress, 0.0, 1.0) * 100);
}

std::array<Row, 4> rows(const Inputs& in, const QLocale& locale) {
    std::array<Row, 4> out;
    // The copy row is always done; its detail is empty when there is no project info.
    out[0] = {QStringLiteral("done"), -1, QStringLiteral("Copied to this computer"),
              sourceSizeText(in.hasInfo, in.sourceBytes, locale), std::nullopt, {}};

    // A finished transcript is shown as done even if hasProblem is set; the failure row appears
    // only while no transcript exists.
    if (in.hasTranscript)
        out[1] = {QStringLiteral("done"), -1, QStringLiteral("Transcribed on this computer"),
                  QString::number(in.speakers) + (in.speakers == 1 ? QStringLiteral(" speaker") : QStringLiteral(" speakers")) +
                      QStringLiteral(" \u00B7 ") + locale.toString(in.words) + QStringLiteral(" words"),
                  std::nullopt, {}};
    else if (!in.hasProblem) {
        // The bar uses the same clamping as percent but keeps the fraction, so the bar and the "%"
        // figure agree.
        const double shown = std::isfinite(in.transcribeProgress) ? std::clamp(in.transcribeProgress, 0.0, 1.0) : 0.0;
        out[1] = {QStringLiteral("active"), -1, QStringLiteral("Transcribing on this computer"),
                  in.transcribePhase.isEmpty() ? QStringLiteral("Starting") : in.transcribePhase, shown,
                  QString::number(percent(in.transcribeProgress)) + QStringLiteral("%")};
    } else
        out[1] = {QStringLiteral("fail"), -1, QStringLiteral("Transcription stopped"),
                  QStringLiteral("Try again from the banner"), std::nullopt, {}};

    // Without project info the target count falls back to 12 clips.
    const int target = in.targetCount.value_or(12);
    const QString finding = QStringLiteral("Finding clips with ") + in.agentName;
    // A pause takes priority over planning, so a paused run never shows the active bar.
    if (in.paused)
        out[2] = {QStringLiteral("paused"), -1, QStringLiteral("Paused: plan limit"), pauseText(in.pausedUntil, in.now, locale),
                  std::nullopt, {}};
    else if (in.planning) {
        // Targets below 2 divide by 1. The bar is capped at 0.95, so it never looks full while
        // planning goes on: 5 clips of 12 gives 0.42 and "5 of ~12", while 14 of 12 gives 0.95.
        const double divisor = target >= 2 ? target : 1;
        out[2] = {QStringLiteral("active"), -1, finding,
                  in.lastActivity.value_or(QStringLiteral("Reading the transcript and checking frames")),
                  std::min(in.clips / divisor, 0.95),
                  QString::number(in.clips) + QStringLiteral(" of ~") + QString::number(target)};
    } else if (in.clips > 0)
        out[2] = {QStringLiteral("done"), -1,
                  QStringLiteral("Found ") + QString::number(in.clips) + QStringLiteral(" clips with ") + in.agentName,
                  QStringLiteral("Sorted by hook score"), std::nullopt, {}};
    else
        out[2] = {QStringLiteral("todo"), 3, finding, QStringLiteral("Starts when the transcript is ready"),
                  std::nullopt, {}};

    // Previews count as done only once every clip has a poster and planning has stopped; during
    // planning the row stays active even with all posters drawn.
    if (in.clips > 0 && in.posters >= in.clips && !in.planning)
        out[3] = {QStringLiteral("done"), -1, QStringLiteral("Previews ready"), QStringLiteral("Edit live, render on export"),
                  std::nullopt, {}};
    else if (in.clips > 0)
        out[3] = {QStringLiteral("active"), -1, QStringLiteral("Making previews"),
                  QString::number(in.posters) + QStringLiteral(" of ") + QString::number(in.clips) +
                      QStringLiteral(" ready to watch"),
                  std::nullopt, {}};
    else
        out[3] = {QStringLiteral("todo"), 4, QStringLiteral("Making previews"), QStringLiteral("Starts as clips arrive"),
                  std::nullopt, {}};
    return out;
}

} // namespace vantrel::ProcessingRows
