/*
 * Builds the video row's marks from the clip's parts and the cut list, and turns edge drags and
 * nudges into trim requests. Outlines, cut ticks and story labels are empty without a cut list.
 * Restore marks are always built and sit at output time 0 when nothing maps. The trim preview and
 * the handle positions are pure arithmetic on the output duration and pps.
 */
#include "VideoTrackMarks.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

// i counts every part, deleted or not, and deleted parts are left out, so an outline's index stays
// valid for Clip::parts().
std::vector<OutlinedPart> outlinedParts(const Clip& clip, const CutList* cuts) {
    std::vector<OutlinedPart> outlined;
    if (!cuts) return outlined;
    const std::vector<ClipPiece> parts = clip.parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].deleted) continue;
        if (auto output = cuts->outputSpan(parts[i].span)) outlined.push_back({int(i), *output});
    }
    return outlined;
}

std::vector<CutMark> cutMarks(const CutList* cuts) {
    std::vector<CutMark> marks;
    if (!cuts) return marks;
    for (const CutList::Removal& removal : cuts->removed) {
        // Removals of deleted parts are skipped here; they get restore buttons instead. Each mark
        // sits at the output time of the removal's end.
        if (removal.reason == CutList::Removal::Reason::deleted) continue;
        // A removal whose end maps to no output time gets no tick.
        if (auto t = cuts->outputTime(removal.span.end)) marks.push_back({removal, *t});
    }
    return marks;
}

std::vector<RestoreMark> restoreMarks(const Clip& clip, const CutList* cuts) {
    std::vector<RestoreMark> marks;
    const std::vector<ClipPiece> parts = clip.parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].deleted) continue;
        const TimeSpan& span = parts[i].span;
        double position = 0;
        if (cuts) {
            // A deleted last part ends where nothing maps: the moment just before it stands in.
            if (auto t = cuts->outputTime(span.end)) position = *t;
            else if (auto before = cuts->outputTime(span.start - 0.05)) position = *before;
        }
        // Without a cut list, or when neither probe maps, the button sits at output time 0.
        marks.push_back({int(i), span, position});
    }
    return marks;
}

std::vector<StoryMark> storyMarks(const Clip& clip, const CutList* cuts) {
    std::vector<StoryMark> marks;
    if (!cuts) return marks;
    for (std::size_t i = 0; i < clip.story.size(); ++i) {
        const StoryPart& part = clip.story[i];
        if (auto output = cuts->outputSpan(part.span())) marks.push_back({int(i), storyLabel(int(i), part), *output});
    }
    return marks;
}

TrimPreview trimPreview(TimelineEdge edge, double seconds, double outputDuration, double pps) {
    // End edge with +2 s, a 10 s output and pps 20 gives x 200, width 40, lengthens. Start edge
    // with +1 s gives x 0, width 20, cuts away. Start edge with −1 s gives x −20, width 20,
    // lengthens.
    const double shift = seconds * pps;
    const double base = edge == TimelineEdge::start ? 0 : outputDuration * pps;
    const bool lengthens = edge == TimelineEdge::start ? seconds < 0 : seconds > 0;
    return {base + std::min(shift, 0.0), std::abs(shift), lengthens};
}

double handleX(TimelineEdge edge, double outputDuration, double pps, std::optional<double> draggedSeconds) {
    // At rest the start handle sits 2 points left of 0 and the end handle 8 points before the
    // output's end; a drag adds seconds × pps.
    const double rest = edge == TimelineEdge::start ? -2 : outputDuration * pps - 8;
    return rest + draggedSeconds.value_or(0) * pps;
}

TrimRequest edgeDragTrim(const Clip& clip, TimelineEdge edge, double seconds) {
    // An edge drag offsets the clip's first start or last end by the drag seconds and asks for
    // snapping; a nudge moves it by exactly one second without snapping.
    if (edge == TimelineEdge::start) return {clip.firstStart() + seconds, std::nullopt, true};
    return {std::nullopt, clip.lastEnd() + seconds, true};
}

TrimRequest nudgeTrim(const Clip& clip, TimelineEdge edge, bool later) {
    const double by = later ? 1 : -1;
    if (edge == TimelineEdge::start) return {clip.firstStart() + by, std::nullopt, false};
    return {std::nullopt, clip.lastEnd() + by, false};
}

} // namespace vantrel
