/*
 * Works out the reframe tool's starting box from the clip's live parts, crop overrides and layout
 * plan, and fits boxes to the output shape. It also edits the override list and thins a tracker
 * run into a follow path. An override is found as the first in the clip's list whose span holds t.
 */
#include "Reframing.h"

#include "Support/NumberText.h"

#include <algorithm>

namespace vantrel::Reframing {

namespace {

constexpr NormRect wholeFrame{0, 0, 1, 1};
constexpr NormRect defaultBox{0.35, 0, 0.3, 1};
// A box opened lower than this is raised to it.
constexpr double lowestOpening = 0.3;
constexpr double lateStart = 0.05;
constexpr double lostSlack = 0.5;
// followPath keeps indices 0, 3, 6, … plus the last, so 10 tracked points keep 0, 3, 6 and 9.
constexpr size_t keepEvery = 3;

const CropOverride* overrideAt(const Clip& clip, double t) {
    for (const CropOverride& crop : clip.crops)
        if (crop.span().contains(t)) return &crop;
    return nullptr;
}

} // namespace

double sourceAspect(int width, int height) { return double(width) / std::max(double(height), 1.0); }

NormRect fitCrop(const NormRect& box, std::optional<double> height, Aspect aspect, double sourceAspect) {
    const double r = ratio(aspect);
    double h = std::min(height.value_or(box.h), 1.0);
    // With a ratio of 0.5625 on a 16:9 source, h 1 gives w = 0.5625 / 1.778 ≈ 0.316.
    double w = h * r / sourceAspect;
    // When the shape is wider than the frame, the width takes the whole frame and the height
    // shrinks: ratio 2 on 16:9 gives w 1.125, so w becomes 1 and h becomes 0.889.
    if (w > 1) {
        w = 1;
        h = sourceAspect / r;
    }
    const double x = std::min(std::max(box.x + box.w / 2 - w / 2, 0.0), 1 - w);
    const double y = std::min(std::max(box.y + box.h / 2 - h / 2, 0.0), 1 - h);
    return {x, y, w, h};
}

Opening opening(const Clip& clip, double t, const LayoutPlan* plan, double sourceAspect) {
    Opening open;
    open.part = clip.span();
    for (const ClipPiece& piece : clip.parts())
        if (!piece.deleted && piece.span.contains(t)) {
            open.part = piece.span;
            break;
        }
    const CropOverride* crop = overrideAt(clip, t);
    const LayoutSegment* segment = plan ? plan->segment(t) : nullptr;
    // An override's own fit flag wins over the layout; without an override, only a screen-share
    // segment means screen framing.
    open.screen = crop ? crop->fit : segment && segment->layout == LayoutMode::screenshare;
    if (open.screen && segment) open.panes = segment->panes;

    if (open.screen) {
        open.crop = wholeFrame;
        if (crop) open.crop = crop->crop;
        else if (segment) {
            auto fitted = std::find_if(segment->panes.begin(), segment->panes.end(), [](const Pane& p) { return p.fit; });
            if (fitted != segment->panes.end()) open.crop = fitted->crop(t);
        }
        return open;
    }
    NormRect base = defaultBox;
    if (crop) base = crop->crop;
    else if (segment && !segment->panes.empty()) base = segment->panes.front().crop(t);
    // A low box opens 0.3 high around its own centre, so an override 0.2 high opens at 0.3, and
    // the default box keeps its height of 1.
    const double height = base.h <= lowestOpening ? lowestOpening : base.h;
    open.crop = fitCrop(base, height, clip.aspect, sourceAspect);
    return open;
}

Clip replacingCrops(const Clip& clip, const TimeSpan& part, const CropOverride& crop) {
    Clip result = clip;
    // Any override touching the part is dropped, even one reaching past it, before the new one is
    // appended.
    std::erase_if(result.crops, [&](const CropOverride& c) { return c.span().overlaps(part); });
    result.crops.push_back(crop);
    return result;
}

Clip clearingCropsAt(const Clip& clip, double t) {
    Clip result = clip;
    std::erase_if(result.crops, [&](const CropOverride& c) { return c.span().contains(t); });
    return result;
}

bool isReframedAt(const Clip& clip, double t) { return overrideAt(clip, t) != nullptr; }

NormRect followSeed(const NormRect& box) {
    return {box.x + 0.2 * box.w, box.y + 0.25 * box.h, 0.6 * box.w, 0.5 * box.h};
}

std::vector<CropOverride::Point> followPath(const std::vector<CropOverride::Point>& tracked, double from,
                                            const TimeSpan& part) {
    std::vector<CropOverride::Point> path;
    if (tracked.empty()) return path;
    if (from > part.start + lateStart) path.push_back({part.start, tracked.front().x, tracked.front().y});
    for (size_t i = 0; i < tracked.size(); ++i)
        if (i % keepEvery == 0 || i + 1 == tracked.size()) path.push_back(tracked[i]);
    return path;
}

std::optional<std::string> lostNote(double lastTracked, const TimeSpan& part, double clipStart) {
    // A run that gets within 0.5 s of the end counts as followed through. With a part ending at
    // 12.0, a last time of 11.6 gives none, and 11.2 gives a note at 11.2 minus clipStart.
    if (lastTracked >= part.end - lostSlack) return std::nullopt;
    return "Lost it at " + formatFixed(lastTracked - clipStart, 1) + " s; the crop holds from there.";
}

std::optional<LayoutPiece> pieceAt(const std::vector<LayoutPiece>& pieces, double t) {
    if (pieces.empty()) return std::nullopt;
    for (const LayoutPiece& piece : pieces)
        if (piece.span.contains(t)) return piece;
    // When no piece holds t, the answer is the last piece in list order starting at or before t,
    // else the first piece.
    const LayoutPiece* before = nullptr;
    for (const LayoutPiece& piece : pieces)
        if (piece.span.start <= t) before = &piece;
    return before ? *before : pieces.front();
}

} // namespace vantrel::Reframing
