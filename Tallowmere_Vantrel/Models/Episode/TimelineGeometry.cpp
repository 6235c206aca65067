/*
 * Pure functions that map episode seconds to strip pixels and back. x scales a time by width over
 * duration, and the widths, ticks, drag selection and wheel scrolling build on it. Blocks and
 * lanes turn clips and transcript words into spans to draw, and the selection texts summarise a
 * span.
 */
#include "Episode/TimelineGeometry.h"

#include "Kit/TimeLabels.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vantrel::Timeline {

// The floor of 1 keeps a zero duration from dividing by zero; for example t 30, width 600 and
// duration 120 give 150.
double x(double t, double width, double duration) { return width * t / std::max(duration, 1.0); }

double contentWidth(double stripWidth, bool zoomed, double duration) {
    // Each 600 s fills one strip width, so a 1800 s episode on an 800 wide strip gives 2400;
    // episodes under 600 s keep the strip width.
    return zoomed ? stripWidth * std::max(duration / 600.0, 1.0) : stripWidth;
}

bool offersZoom(double duration) { return duration > zoomAbove; }

std::vector<double> tickTimes(double width, double duration) {
    // For example, width 700 gives n 5 and six ticks at 0, d/5, up to d; width 200 or no width
    // gives n below 2, raised to 2, so three ticks.
    const int n = width > 0 ? int(width / 140) : 0;
    const int k = std::max(n, 2);
    std::vector<double> ticks;
    ticks.reserve(std::size_t(k) + 1);
    for (int i = 0; i <= k; ++i) ticks.push_back(i * duration / k);
    return ticks;
}

double tickLabelX(double t, double width, double duration) {
    // The label starts 14 left of its tick, is clamped at 0, then at width minus 40; the right
    // clamp comes last, so it wins on strips narrower than 40.
    return std::min(width - 40, std::max(0.0, x(t, width, duration) - 14));
}

double blockWidth(const TimeSpan& span, double width, double duration) {
    return std::max(x(span.end, width, duration) - x(span.start, width, duration), 18.0);
}

double barWidth(const TimeSpan& span, double width, double duration) {
    return std::max(x(span.end, width, duration) - x(span.start, width, duration), 2.0);
}

double highlightWidth(const TimeSpan& span, double width, double duration) {
    return std::max(x(span.end, width, duration) - x(span.start, width, duration), 6.0);
}

double stripHeight(int lanes) { return 22.0 * lanes + 48; }
double highlightHeight(int lanes) { return 22.0 * lanes + 34; }

std::vector<Block> blocks(const std::vector<Clip>& ordered, const std::function<int(const std::string&)>& number) {
    std::vector<Block> result;
    for (const Clip& clip : ordered) {
        const auto spans = clip.spans();
        const int clipNumber = number(clip.id);
        const QString name = QString::fromStdString(clip.displayTitle());
        // Each span becomes its own block sharing the clip's number; part counts from 0, while the
        // texts count from 1.
        for (std::size_t i = 0; i < spans.size(); ++i) {
            Block block;
            block.clipID = clip.id;
            block.part = int(i);
            block.parts = int(spans.size());
            block.story = clip.isStory();
            block.number = clipNumber;
            block.span = spans[i];
            if (block.story) {
                block.tooltip = name + QStringLiteral(" · part %1 of %2").arg(i + 1).arg(clip.story.size());
                block.accessibleName =
                    QStringLiteral("Open story clip %1, part %2, ").arg(clipNumber).arg(i + 1) + name;
            } else {
                block.tooltip = name;
                block.accessibleName = QStringLiteral("Open clip %1, ").arg(clipNumber) + name;
            }
            result.push_back(std::move(block));
        }
    }
    return result;
}

std::vector<Lane> lanes(const Transcript& transcript) {
    std::vector<Lane> result;
    for (const auto& speaker : transcript.speakers) {
        Lane lane{speaker.id, QString::fromStdString(speaker.name), {}};
        for (const auto& word : transcript.words) {
            if (word.speaker != speaker.id) continue;
            // A word starting less than laneGap after the bar's end extends it: a bar ending at
            // 10.0 takes a word at 11.2 to 12.0 and ends at 12.0, while a word at 11.6 opens a new
            // bar.
            if (!lane.spans.empty() && word.start - lane.spans.back().end < laneGap)
                lane.spans.back().end = word.end;
            else
                lane.spans.push_back({word.start, word.end});
        }
        result.push_back(std::move(lane));
    }
    return result;
}

TimeSpan dragSelection(double from, double to, double width, double duration) {
    // A non-positive width counts as 1. The ends are ordered and clamped: dragging from 300 to 100
    // on 600 wide content of a 120 s episode gives 20 to 60.
    const double w = width > 0 ? width : 1;
    const double a = duration * (from / w), b = duration * (to / w);
    return {std::max(std::min(a, b), 0.0), std::min(std::max(a, b), duration)};
}

TimeSpan snapped(const TimeSpan& selection, const Transcript& transcript) {
    return {transcript.snapStart(selection.start), transcript.snapEnd(selection.end)};
}

QString selectionTimes(const TimeSpan& selection) {
    // The length is rounded to whole seconds, with negative lengths shown as 0; 12.4 to 40.2 shows
    // 28 s.
    const double length = std::round(std::max(selection.end - selection.start, 0.0));
    return durationLabel(selection.start) + QStringLiteral(" to ") + durationLabel(selection.end) +
           QStringLiteral(" · ") + QString::number(qint64(length)) + QStringLiteral(" s");
}

QString selectionQuote(const TimeSpan& selection, const Transcript& transcript) {
    const auto words = transcript.wordsIn(selection);
    QString speaker;
    if (!words.empty())
        speaker = QString::fromStdString(transcript.speakerName(words.front().speaker).value_or(std::string()));
    QStringList said;
    // At most 14 words are quoted and the ellipsis is always added; the first word's speaker names
    // the quote, and an unknown speaker leaves just the opening mark.
    for (std::size_t i = 0; i < words.size() && i < 14; ++i) said << QString::fromStdString(words[i].text);
    const QString opening = speaker.isEmpty() ? QStringLiteral("“") : speaker + QStringLiteral(": “");
    return opening + said.join(QLatin1Char(' ')) + QStringLiteral("…”");
}

double wheelScrolled(double contentX, double contentWidth, double viewWidth, double pixelDx, double pixelDy,
                     double angleDx, double angleDy) {
    // Trackpads report points; wheels only eighths of a degree, 120 to a notch.
    double delta = 0;
    // Pixel deltas win over angle deltas, and sideways over upright; one notch of angleDy 120
    // becomes 60, so contentX 100 goes to 40.
    if (pixelDx != 0 || pixelDy != 0)
        delta = pixelDx != 0 ? pixelDx : pixelDy;
    else
        delta = (angleDx != 0 ? angleDx : angleDy) / 120.0 * 60.0;
    // Content no wider than the view gives furthest 0, so the result is then always 0.
    const double furthest = std::max(contentWidth - viewWidth, 0.0);
    return std::clamp(contentX - delta, 0.0, furthest);
}

} // namespace vantrel::Timeline
