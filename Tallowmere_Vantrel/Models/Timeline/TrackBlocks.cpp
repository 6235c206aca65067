/*
 * Pure functions for track blocks. Frames come from output spans as time × pps, mostly inset by 1
 * point on each side, with a least width per kind. blockClick says what a click selects, which
 * tool it picks, whether it pauses and where it seeks. The text-drag pair shows the live frame
 * while dragging and, when the drag ends, returns the overlay moved or trimmed in output time and
 * mapped back to source time through the cut list.
 */
#include "TrackBlocks.h"

#include <algorithm>

namespace vantrel {
namespace {

// A reversed span counts as zero width.
double spanWidth(const TimeSpan& span, double pps) { return std::max(span.end - span.start, 0.0) * pps; }

} // namespace

BlockFrame blockFrame(TrackItem item, const TimeSpan& output, double pps) {
    switch (item) {
    // Insetting by 1 and narrowing by 2 leaves a gap between neighbours. The least widths are:
    // part 4, B-roll 6, layout 2, text 8. A 0.1 s part at pps 20 is 2 points wide, drops to 0
    // after the gap, and is raised to 4.
    case TrackItem::part: return {output.start * pps + 1, std::max(spanWidth(output, pps) - 2, 4.0)};
    case TrackItem::broll: return {output.start * pps + 1, std::max(spanWidth(output, pps) - 2, 6.0)};
    case TrackItem::layout: return {output.start * pps + 1, std::max(spanWidth(output, pps) - 2, 2.0)};
    // Captions are not inset and use the raw difference, so a reversed span also falls back to 2
    // points.
    case TrackItem::caption: return {output.start * pps, std::max((output.end - output.start) * pps - 2, 2.0)};
    // The hook always starts at x 0; only its end sets the width.
    case TrackItem::hook: return {0, std::max(std::max(output.end, 0.0) * pps - 2, 4.0)};
    case TrackItem::text: return {output.start * pps + 1, std::max(spanWidth(output, pps) - 2, 8.0)};
    }
    return {};
}

BlockFrame hookFrame(double outputDuration, double hookDuration, double pps) {
    // Clamped to the clip: a 3 s hook on a 5 s output spans 0–3 s, while on a 2 s output it spans
    // 0–2 s.
    return blockFrame(TrackItem::hook, {0, std::min(outputDuration, hookDuration)}, pps);
}

// Caption blocks need 72 points to show content; every other kind needs 30.
bool blockShowsContent(BlockKind kind, double width) { return width >= (kind == BlockKind::caption ? 72 : 30); }

BlockClick blockClick(TrackItem item, const TimeSpan& output, double clickX, double pps, int index,
                      const std::string& id) {
    switch (item) {
    // A part seeks to the clicked time: start 4 s, a click 50 points in at pps 25 gives 6 s.
    // B-roll seeks 0.05 s in; layout and caption seek 0.01 s in; the hook seeks to 0.3 s; text
    // does not seek.
    case TrackItem::part: return {EditorSelection::partAt(index), std::nullopt, true, output.start + clickX / pps};
    case TrackItem::broll: return {EditorSelection::broll(id), EditorTool::broll, false, output.start + 0.05};
    case TrackItem::layout: return {std::nullopt, EditorTool::layout, true, output.start + 0.01};
    case TrackItem::caption:
        return {EditorSelection{EditorSelection::Kind::captions}, EditorTool::captions, false, output.start + 0.01};
    case TrackItem::hook: return {EditorSelection{EditorSelection::Kind::hook}, EditorTool::hook, false, 0.3};
    case TrackItem::text: return {EditorSelection::text(id), EditorTool::text, false, std::nullopt};
    }
    return {};
}

BlockFrame draggedTextFrame(const TimeSpan& output, double pps, TextDragMode mode, double dx) {
    // Move shifts x and keeps the width. Start shifts x by dx and narrows by dx, so the right edge
    // stays put. End keeps x and widens by dx.
    const double shift = mode == TextDragMode::end ? 0 : dx;
    const double change = mode == TextDragMode::start ? -dx : mode == TextDragMode::end ? dx : 0;
    return {output.start * pps + 1 + shift, std::max(spanWidth(output, pps) + change - 2, 8.0)};
}

std::optional<TextOverlay> draggedText(const TextOverlay& overlay, TextDragMode mode, double dx, double pps,
                                       const CutList* cuts, double outputDuration) {
    // Written as !(pps > 0) so that zero, negative and NaN pps all return none instead of
    // dividing.
    if (!cuts || !(pps > 0)) return std::nullopt;
    const std::optional<TimeSpan> output = cuts->outputSpan({overlay.start, overlay.end});
    if (!output) return std::nullopt;
    const double d = dx / pps;
    double start = output->start + d, end = output->end + d;
    constexpr double shortest = 0.3;
    // Trimming one end keeps the other fixed and leaves at least 0.3 s between them.
    if (mode == TextDragMode::start) {
        start = std::min(start, output->end - shortest);
        end = output->end;
    } else if (mode == TextDragMode::end) {
        start = output->start;
        end = std::max(end, output->start + shortest);
    }
    // Each end on its own: a move past an end of the clip shortens the overlay.
    start = std::max(start, 0.0);
    // Each end is clamped on its own, so an overlay moved past an edge of the clip gets shorter.
    end = std::min(end, outputDuration);
    // Moved wholly past an end it would shrink to nothing (or turn inside out)
    // and drop off the track: it keeps the shortest length at that end instead.
    if (end <= start) {
        const double length = std::min(shortest, std::max(outputDuration, 0.0));
        if (end <= 0) {
            start = 0;
            end = length;
        } else {
            end = std::max(outputDuration, 0.0);
            start = end - length;
        }
    }
    TextOverlay moved = overlay;
    // Both ends are converted back through the cut list; the overlay's other fields are copied
    // unchanged.
    moved.start = cuts->sourceTime(start);
    moved.end = cuts->sourceTime(end);
    return moved;
}

} // namespace vantrel
