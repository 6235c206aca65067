#pragma once
// The four steps the clips tab shows while an episode is processed: copied,
// transcribed, clips found, previews drawn; each row's mark, texts, bar and
// figure from the episode's state. Pure: the locale is passed in.

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>

namespace vantrel::ProcessingRows {

struct Row {
    QString state; // "todo", "active", "done", "fail" or "paused"
    int number = -1; // shown on the mark when not -1
    QString title;
    QString detail;
    std::optional<double> progress;
    QString figure; // empty: none
    bool operator==(const Row&) const = default;
};

struct Inputs {
    bool hasInfo = false;
    qint64 sourceBytes = 0;
    std::optional<int> targetCount;       // the clip request's; none without project info
    bool hasTranscript = false;
    int speakers = 0;
    int words = 0;
    QString transcribePhase;
    double transcribeProgress = 0;
    bool hasProblem = false;
    bool paused = false;
    std::optional<QDateTime> pausedUntil; // the reset time when known
    QDateTime now;                        // the clock the reset time is told against
    bool planning = false;
    int clips = 0;
    int posters = 0;                      // clips with a poster drawn
    QString agentName;
    std::optional<QString> lastActivity;
};

std::array<Row, 4> rows(const Inputs& inputs, const QLocale& locale);

// "Resumes at <time>", "Resumes when your plan resets", or "Resumes shortly"
// once the time has come (the resume may wait for a run still going).
QString pauseText(const std::optional<QDateTime>& until, const QDateTime& now, const QLocale& locale);
// The source file's size in decimal units ("12.3 MB"); empty without project info.
QString sourceSizeText(bool hasInfo, qint64 bytes, const QLocale& locale);
// A progress as a whole percentage; a value outside 0…1 or not a number is held to it.
int percent(double progress);

} // namespace vantrel::ProcessingRows
