/*
 * Pure functions behind the clip maker: each result comes from its arguments alone, with no state
 * kept. setStart, setEnd and spanToSave share minimumLength and snap to word edges when a
 * transcript is given; nudged and limit bound the arrow keys; clockLabel and stageBox format for
 * the screen.
 */
#include "Maker/MakerRules.h"

#include <algorithm>
#include <cmath>

namespace vantrel::Maker {

namespace {

double atLeastMinimum(const TimeSpan& span) {
    const double length = span.end - span.start;
    // For a span of 10 to 20 this gives 10; for 10 to 11 it gives 3.
    return length >= minimumLength ? length : minimumLength; // also NaN and negative lengths
}

} // namespace

QString clockLabel(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Splitting the rounded tenths avoids a "0:60.0": 125.34 s is 1253 tenths, so 2 minutes and
    // 5.3 s, printed as "2:05.3" since %04.1f zero-pads to four characters.
    const long long tenths = std::llround(seconds * 10);
    const long long minutes = tenths / 600;
    const double rest = double(tenths % 600) / 10;
    return QString::asprintf("%lld:%04.1f", minutes, rest);
}

double limit(const std::optional<double>& sourceDuration, const TimeSpan& span) {
    return sourceDuration ? *sourceDuration : std::max(span.end, 1.0);
}

TimeSpan setStart(const TimeSpan& span, double t, const Transcript* transcript, double limit) {
    if (transcript) t = transcript->snapStart(t);
    // The snap comes before the gap test. For a span of 10 to 20 and t 19.5, 19.5 isn't below 19,
    // so the end moves to min(29.5, limit): 19.5 to 25 with a limit of 25.
    if (t < span.end - edgeGap) return {t, span.end};
    return {t, std::min(t + atLeastMinimum(span), limit)};
}

TimeSpan setEnd(const TimeSpan& span, double t, const Transcript* transcript) {
    if (transcript) t = transcript->snapEnd(t);
    if (t > span.start + edgeGap) return {span.start, t};
    // For a span of 10 to 20 and t 10.5, the start moves back 10 s to 0.5; with t 2 it stops at 0,
    // giving 0 to 2.
    return {std::max(t - atLeastMinimum(span), 0.0), t};
}

double nudged(double playhead, int direction, bool bySecond, double limit) {
    const double step = bySecond ? secondStep : frameStep;
    // The upper bound is held at 0 or more because std::clamp needs hi not below lo; at 0.02 s a
    // frame back gives 0.
    return std::clamp(playhead + (direction < 0 ? -step : step), 0.0, std::max(limit, 0.0));
}

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus) {
    if (textHasFocus) return KeyAction::none;
    // Only these four modifiers count, and they must match exactly, so Ctrl-Alt-Left does nothing.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Space:
        return KeyAction::toggle;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool back = key == Qt::Key_Left;
        if (held == Qt::ControlModifier) return back ? KeyAction::frameBack : KeyAction::frameForward;
        if (held == (Qt::ControlModifier | Qt::ShiftModifier)) return back ? KeyAction::secondBack : KeyAction::secondForward;
        return KeyAction::none;
    }
    default:
        return KeyAction::none;
    }
}

std::optional<TimeSpan> spanToSave(const TimeSpan& span, const Transcript* transcript) {
    const auto longEnough = [](const TimeSpan& s) {
        const double length = s.end - s.start;
        return length >= 0 && length >= minimumLength;
    };
    if (!longEnough(span)) return std::nullopt;
    if (!transcript) return span;
    // The snapped span is checked again because either edge can move inward.
    const TimeSpan snapped{transcript->snapStart(span.start), transcript->snapEnd(span.end)};
    if (!longEnough(snapped)) return std::nullopt;
    return snapped;
}

QRectF stageBox(double width, double height, std::optional<double> aspect) {
    // A 1000 x 400 stage at 16:9 gives a width of about 711.1, height 400, centred at x about
    // 144.4 and y 0.
    const double r = aspect && std::isfinite(*aspect) && *aspect > 0 ? *aspect : 16.0 / 9.0;
    const double w = std::max(std::min(r * height, width), 0.0);
    const double h = w / r;
    return {(width - w) / 2, (height - h) / 2, w, h};
}

} // namespace vantrel::Maker
