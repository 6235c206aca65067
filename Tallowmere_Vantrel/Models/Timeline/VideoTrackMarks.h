#pragma once
// What the video row shows over its filmstrip, from the clip and the cut list
// of the built preview (none before the first build): part outlines, cut
// ticks, restore buttons and story labels; and the trim by edge drag.

#include "TimelineLabels.h"
#include "TrackBlocks.h"

#include "Model/Clip.h"
#include "Render/CutList.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vantrel {

struct OutlinedPart {
    int index = 0; // in Clip::parts(), deleted parts counted
    TimeSpan output{};
};
std::vector<OutlinedPart> outlinedParts(const Clip& clip, const CutList* cuts);

struct CutMark {
    CutList::Removal removal{};
    double time = 0; // output seconds where the removal was
    double x(double pps) const { return time * pps - 4.5; }
};
// Pauses and fillers only: deleted parts get restore buttons.
std::vector<CutMark> cutMarks(const CutList* cuts);

struct RestoreMark {
    int index = 0;
    TimeSpan source{};
    double position = 0; // output seconds
    double x(double pps) const { return position * pps - 9; }
};
std::vector<RestoreMark> restoreMarks(const Clip& clip, const CutList* cuts);

struct StoryMark {
    int index = 0;
    QString label;
    TimeSpan output{};
    double x(double pps) const { return output.start * pps + 5; }
    double width(double pps) const { return std::max(output.end - output.start, 0.0) * pps; }
    // Fully shown only where there is room for it.
    bool shown(double pps) const { return width(pps) > 60; }
    double maxWidth(double pps) const { return std::max(width(pps) - 10, 0.0); }
};
std::vector<StoryMark> storyMarks(const Clip& clip, const CutList* cuts);

// The stretch a drag of `seconds` adds (lengthens) or cuts away.
struct TrimPreview {
    double x = 0;
    double width = 0;
    bool lengthens = false;
    bool operator==(const TrimPreview&) const = default;
};
TrimPreview trimPreview(TimelineEdge edge, double seconds, double outputDuration, double pps);

// A handle's x while at rest (no drag) or dragged by `seconds` of its edge.
double handleX(TimelineEdge edge, double outputDuration, double pps, std::optional<double> draggedSeconds);

// The session's trim for a finished edge drag (snapped) or a one-second nudge (not snapped).
struct TrimRequest {
    std::optional<double> start;
    std::optional<double> end;
    bool snap = false;
    bool operator==(const TrimRequest&) const = default;
};
TrimRequest edgeDragTrim(const Clip& clip, TimelineEdge edge, double seconds);
TrimRequest nudgeTrim(const Clip& clip, TimelineEdge edge, bool later);

} // namespace vantrel
