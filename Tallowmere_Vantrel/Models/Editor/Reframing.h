#pragma once
// The rules of hand-set framing: the box the reframe tool opens with, boxes
// kept to the clip's output shape, the one crop override a part gets, and what
// a follow run's path becomes. Times are source seconds.

#include "Model/Clip.h"
#include "Model/LayoutPlan.h"
#include "Model/NormRect.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::Reframing {

// Source width ÷ height (height at least 1); 16 : 9 without source facts.
double sourceAspect(int width, int height);
inline constexpr double unknownSourceAspect = 16.0 / 9.0;

// The box at the clip's output shape on the source: its height (the given one,
// at most 1), the width that shape needs (the height shrunk when that is wider
// than the frame), centred where the box was and moved inside the frame.
NormRect fitCrop(const NormRect& box, std::optional<double> height, Aspect aspect, double sourceAspect);

struct Opening {
    TimeSpan part{};
    NormRect crop{};
    bool screen = false;       // the whole box is shown (fit)
    std::vector<Pane> panes{}; // the segment's panes, in screen framing only
};

// What the reframe tool opens with at playhead t: the live part holding t (or
// the whole clip), its override's or the layout's box, screen framing from the
// override or a screen-share segment.
Opening opening(const Clip& clip, double t, const LayoutPlan* plan, double sourceAspect);

// The clip with every override overlapping `part` replaced by `crop` (appended).
Clip replacingCrops(const Clip& clip, const TimeSpan& part, const CropOverride& crop);
// The clip without the overrides holding t.
Clip clearingCropsAt(const Clip& clip, double t);
bool isReframedAt(const Clip& clip, double t);

// The tracker's seed: the middle 60 % × 50 % of the box.
NormRect followSeed(const NormRect& box);
// Every third point and the last, led by a point at the part's start when the
// run began more than 0.05 s after it.
std::vector<CropOverride::Point> followPath(const std::vector<CropOverride::Point>& tracked, double from,
                                            const TimeSpan& part);
// The note for a subject lost more than 0.5 s before the part's end.
std::optional<std::string> lostNote(double lastTracked, const TimeSpan& part, double clipStart);

inline constexpr std::string_view followingNote = "Following it…";
inline constexpr std::string_view followFailedPrefix = "Following stopped: ";
inline constexpr std::string_view nothingFollowedNote =
    "Couldn't follow that. Put the box over something with clear edges.";

// The piece holding t, else the last starting at or before t, else the first.
std::optional<LayoutPiece> pieceAt(const std::vector<LayoutPiece>& pieces, double t);

} // namespace vantrel::Reframing
