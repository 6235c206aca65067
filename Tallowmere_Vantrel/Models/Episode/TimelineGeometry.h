#pragma once
// The episode timeline's arithmetic: where a time sits on the strip, how wide
// the strip's content is, its ruler ticks, the clip blocks and speaker lanes,
// a selection dragged across it and the summary under it. Pure.

#include "Model/Clip.h"
#include "Model/TimeSpan.h"
#include "Model/Transcript.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::Timeline {

inline constexpr double labelWidth = 76;
// Longer episodes offer the "10 minutes" zoom.
inline constexpr double zoomAbove = 1200;
// A word this long after a bar's end starts a new bar.
inline constexpr double laneGap = 1.5;

// x(t) = width · t ÷ max(duration, 1).
double x(double t, double width, double duration);
// The content width for the given strip width: the strip itself, or 10
// minutes of episode per strip width when zoomed.
double contentWidth(double stripWidth, bool zoomed, double duration);
bool offersZoom(double duration);

// k + 1 ticks, k = max(⌊width ÷ 140⌋, 2), from 0 to the duration.
std::vector<double> tickTimes(double width, double duration);
// A tick label's left edge, kept inside the strip.
double tickLabelX(double t, double width, double duration);

// Minimum sizes that keep tiny things visible.
double blockWidth(const TimeSpan& span, double width, double duration);  // at least 18
double barWidth(const TimeSpan& span, double width, double duration);    // at least 2
double highlightWidth(const TimeSpan& span, double width, double duration); // at least 6
// 22 per lane + 48, and the selection highlight's 22 per lane + 34.
// Where a wheel or trackpad turn leaves the zoomed strip's left edge: a
// sideways move scrolls by its own amount, an upright one turns into a
// sideways one (a mouse wheel's notch is 60 points); never past either end.
double wheelScrolled(double contentX, double contentWidth, double viewWidth, double pixelDx, double pixelDy,
                     double angleDx, double angleDy);

double stripHeight(int lanes);
double highlightHeight(int lanes);

struct Block {
    std::string clipID;
    int part = 0;      // index among the clip's spans
    int parts = 1;     // number of spans of the clip
    bool story = false;
    int number = 1;    // the clip's place in the shown order
    TimeSpan span;
    QString tooltip;
    QString accessibleName;

    QString id() const { return QString::fromStdString(clipID) + QLatin1Char('-') + QString::number(part); }
};
// One block per span of each clip, in the given order; `number` gives each clip's number.
std::vector<Block> blocks(const std::vector<Clip>& ordered, const std::function<int(const std::string&)>& number);

struct Lane {
    std::string id;
    QString name;
    std::vector<TimeSpan> spans;
};
// One lane per transcript speaker, in order: its words joined into bars
// while the gap between them stays under 1.5 s.
std::vector<Lane> lanes(const Transcript& transcript);

// The selection while dragging from x `from` to x `to` on content of `width`,
// kept inside the episode.
TimeSpan dragSelection(double from, double to, double width, double duration);
// A finished drag's selection on word boundaries.
TimeSpan snapped(const TimeSpan& selection, const Transcript& transcript);

// "0:12 to 0:40 · 28 s".
QString selectionTimes(const TimeSpan& selection);
// "Ana: “the first fourteen words…”", or "“…”" over silence.
QString selectionQuote(const TimeSpan& selection, const Transcript& transcript);

} // namespace vantrel::Timeline
