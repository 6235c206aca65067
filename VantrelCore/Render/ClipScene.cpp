/*
 * Builds and serves the per-clip scene that turns an output time into a composed frame. The
 * constructor makes the cut list, plans the layout (each story part on its own, or a centred crop
 * without analysis), applies the clip's hand-set crops, adds a square half plan when a split
 * B-roll needs one, then maps captions, texts and B-roll into output time and builds the overlay
 * renderer. restyled reuses the plans when an edit leaves them valid. frame looks up the source
 * time, then picks B-roll or panes, and lays the overlays on top.
 */
#include "Render/ClipScene.h"

#include "Layout/LayoutPlanner.h"
#include "Render/CaptionPaginator.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// How far beyond each story part its own layout is planned, so the planner
// sees a little context at the joins.
constexpr double storyPlanMargin = 0.6;
// Planned segments this short are slivers left where parts meet.
constexpr double shortestSegment = 0.01;

// True when at least one insert uses split mode; only then is the square half plan worth planning.
bool hasSplitBRoll(const Clip& clip) {
    return std::any_of(clip.broll.begin(), clip.broll.end(), [](const BRoll& b) { return b.mode == BRoll::Mode::split; });
}

// Compares only the parts' times, and the counts must match too; any other field of a part is not
// compared.
bool sameStoryTimes(const std::vector<StoryPart>& a, const std::vector<StoryPart>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const StoryPart& x, const StoryPart& y) { return x.start == y.start && x.end == y.end; });
}

// Whether a clip change leaves the cut list's spans, the layout plan and the
// B-roll as they were.
bool keepsLayoutWork(const Clip& a, const Style& styleA, const Clip& b, const Style& styleB) {
    // Fixes are not compared here: the Kept constructor rebuilds only the cut list when they
    // differ.
    return a.start == b.start && a.end == b.end && a.removed == b.removed && a.keep == b.keep && a.layout == b.layout &&
           a.layoutOverrides == b.layoutOverrides && a.aspect == b.aspect && a.crops == b.crops && a.broll == b.broll &&
           sameStoryTimes(a.story, b.story) && styleA.cleanup == styleB.cleanup && styleA.layout == styleB.layout;
}

} // namespace

FrameSize ClipScene::outputSize(Aspect aspect, double scale) {
    const RenderSize size = renderSize(aspect);
    // A product that is a half in decimals (1350 x 0.35) may land a hair
    // below it in binary; it still rounds up.
    auto rounded = [scale](int side) { return std::round(side * scale * (1 + 1e-12)); };
    return {rounded(size.width), rounded(size.height)};
}

LayoutPlan ClipScene::plannedLayout(const Clip& clip, const Style& style, const Transcript& transcript,
                                    const VisualAnalysis& analysis) {
    const LayoutPlanner planner{};
    // Without story parts the planner sees the clip's own start and end in one call.
    if (clip.story.empty()) return planner.plan(clip, style, transcript, analysis);

    std::vector<LayoutSegment> segments;
    for (const StoryPart& part : clip.story) {
        Clip piece = clip;
        piece.story.clear();
        // Each part is planned with 0.6 s on both sides, the start floored at 0: parts [10, 20]
        // and [30, 40] become pieces [9.4, 20.6] and [29.4, 40.6].
        piece.start = std::max(part.start - storyPlanMargin, 0.0);
        piece.end = part.end + storyPlanMargin;
        LayoutPlan planned = planner.plan(piece, style, transcript, analysis);
        for (LayoutSegment& segment : planned.segments) segments.push_back(std::move(segment));
    }
    // Stable, so segments with equal starts keep the order the planner gave them.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const LayoutSegment& a, const LayoutSegment& b) { return a.span.start < b.span.start; });
    // Where margins overlap, the earlier segment is cut back to where the next one starts, so the
    // later part's own plan wins the overlap and no two segments cover the same time.
    for (std::size_t i = 0; i + 1 < segments.size(); ++i)
        segments[i].span.end = std::min(segments[i].span.end, segments[i + 1].span.start);
    // Trimming can leave segments of zero or near-zero length; anything 0.01 s or shorter is
    // dropped.
    std::erase_if(segments, [](const LayoutSegment& s) { return s.span.end - s.span.start <= shortestSegment; });

    LayoutPlan plan;
    plan.aspect = clip.aspect;
    plan.segments = std::move(segments);
    return plan;
}

ClipScene::ClipScene(const Clip& clip, const Style& style, const Transcript& transcript, const VisualAnalysis* analysis,
                     int sourceWidth, int sourceHeight, double scale)
    : clip_(clip), style_(style), cuts_(CutList::make(clip, style, transcript)),
      outputSize_(outputSize(clip.aspect, scale)),
      sourceSize_{static_cast<double>(sourceWidth), static_cast<double>(sourceHeight)} {
    // The planner's plan when analysis is given, else the centred crop over the source frame's
    // size.
    const LayoutPlan base =
        analysis ? plannedLayout(clip, style, transcript, *analysis) : LayoutPlan::centred(clip, sourceWidth, sourceHeight);
    // Hand-set crops go on top of the base plan; the half plan below gets none.
    plan_ = base.applying(clip.crops);
    // The half plan frames the speaker for the lower half of a split insert: the clip replanned as
    // square, fill, with no overrides. composeBRoll falls back to a crop from plan_ when it is
    // absent.
    if (analysis && hasSplitBRoll(clip)) {
        Clip half = clip;
        half.aspect = Aspect::square;
        half.layout = LayoutMode::fill;
        half.layoutOverrides.clear();
        halfPlan_ = plannedLayout(half, style, transcript, *analysis);
    }
    buildTimedParts(transcript);
}

ClipScene::ClipScene(Kept, const ClipScene& earlier, const Clip& clip, const Style& style, const Transcript& transcript)
    : clip_(clip), style_(style),
      cuts_(clip.fixes == earlier.clip_.fixes ? earlier.cuts_ : CutList::make(clip, style, transcript)),
      plan_(earlier.plan_), halfPlan_(earlier.halfPlan_), outputSize_(earlier.outputSize_),
      sourceSize_(earlier.sourceSize_) {
    // Pages, texts, B-roll and the overlay renderer are always rebuilt, since they follow the new
    // clip and style.
    buildTimedParts(transcript);
}

std::unique_ptr<ClipScene> ClipScene::restyled(const Clip& clip, const Style& style, const Transcript& transcript) const {
    // Story parts are compared too: the cut list follows them, and a plan
    // kept across a change of parts would frame the wrong stretches.
    if (!keepsLayoutWork(clip_, style_, clip, style)) return nullptr;
    // Built through new because the tagged constructor is private, which make_unique could not
    // reach.
    return std::unique_ptr<ClipScene>(new ClipScene(Kept{}, *this, clip, style, transcript));
}

void ClipScene::buildTimedParts(const Transcript& transcript) {
    pages_ = CaptionPaginator::pages(clip_, style_, transcript, cuts_);
    for (const TextOverlay& text : clip_.texts)
        if (const auto span = cuts_.outputSpan(text.span())) texts_.push_back({text, *span});
    for (const BRoll& item : clip_.broll) {
        // Inserts without a file, or with an empty path, never show.
        if (!item.file || item.file->empty()) continue;
        if (const auto span = cuts_.outputSpan(item.span())) broll_.push_back({item, *span});
    }
    std::vector<std::string> speakerOrder;
    for (const Transcript::Speaker& speaker : transcript.speakers) speakerOrder.push_back(speaker.id);
    // The split test is passed as a callback capturing this, so the renderer depends on the scene
    // staying in place; the deleted copy operations keep it from being copied.
    overlays_ = std::make_unique<OverlayRenderer>(outputSize_, style_, pages_, clip_.hook, std::move(speakerOrder), texts_,
                                                  [this](double t) { return isSplitAt(t); });
}

std::optional<ClipScene::BRollShowing> ClipScene::brollShowing(double t) const {
    // Walks from the back, so when inserts overlap the later one in the list wins. Spans are
    // half-open. Example: span [5, 8], offset 2, t = 6 gives footage time 3.
    for (auto entry = broll_.rbegin(); entry != broll_.rend(); ++entry)
        if (entry->span.start <= t && t < entry->span.end)
            return BRollShowing{entry->item, entry->item.offset + (t - entry->span.start)};
    return std::nullopt;
}

bool ClipScene::isSplitAt(double t) const {
    for (const BRollEntry& entry : broll_)
        if (entry.item.mode == BRoll::Mode::split && entry.span.start <= t && t < entry.span.end) return true;
    // A split layout is looked up by source time, since the plan's segments are in source time,
    // unlike the B-roll spans.
    const LayoutSegment* segment = plan_.segment(cuts_.sourceTime(t));
    return segment && segment->layout == LayoutMode::split;
}

std::vector<OverlayLayer> ClipScene::layers(double t) const {
    const std::scoped_lock lock(overlaysLock_);
    return overlays_->layers(t);
}

std::vector<OverlayFrame> ClipScene::overlayFrames(double t) const {
    const std::scoped_lock lock(overlaysLock_);
    return overlays_->frames(t);
}

void ClipScene::frame(const DecodedFrame& source, double outputTime, const FrameCompositor& compositor, bool overlays,
                      const DecodedFrame* broll, ComposedFrame& out) const {
    const double sourceTime = cuts_.sourceTime(outputTime);
    // The overlay layers are fetched first; the lock is held only while they are made, not while
    // composing.
    const std::vector<OverlayLayer> layered = overlays ? layers(outputTime) : std::vector<OverlayLayer>{};
    out.reset(compositor.outputWidth(), compositor.outputHeight());

    // B-roll is composed only when a frame pointer is given, that frame tests true, and an insert
    // covers the output time.
    const auto showing = broll && *broll ? brollShowing(outputTime) : std::nullopt;
    if (showing) {
        composeBRoll(source, *broll, showing->item, sourceTime, compositor, out);
    } else {
        out.fill(0, 0, 0);
        // With no segment at this source time, the whole source frame fills one pane.
        if (const LayoutSegment* segment = plan_.segment(sourceTime))
            compositor.drawPanes(source, segment->panes, sourceTime, sourceSize_, out);
        else
            compositor.drawPanes(source, {Pane{NormRect{0, 0, 1, 1}, {}, false}}, sourceTime, sourceSize_, out);
    }
    // Overlays go over whatever was composed, B-roll included.
    FrameCompositor::layOver(out, layered);
}

void ClipScene::composeBRoll(const DecodedFrame& source, const DecodedFrame& broll, const BRoll& item, double sourceTime,
                             const FrameCompositor& compositor, ComposedFrame& out) const {
    const double width = compositor.outputSize().width;
    const double height = compositor.outputSize().height;
    const FrameRect wholeBRoll{0, 0, static_cast<double>(broll.width()), static_cast<double>(broll.height())};

    switch (item.mode) {
    case BRoll::Mode::fill:
        // Fill mode covers the whole output with the footage; the source frame is not drawn.
        FrameCompositor::fillPane(broll, wholeBRoll, {0, 0, width, height}, out);
        return;
    case BRoll::Mode::pip: {
        out.fill(0, 0, 0);
        if (const LayoutSegment* segment = plan_.segment(sourceTime))
            compositor.drawPanes(source, segment->panes, sourceTime, sourceSize_, out);
        else
            compositor.drawPanes(source, {Pane{NormRect{0, 0, 1, 1}, {}, false}}, sourceTime, sourceSize_, out);
        // The box's right edge at 0.95 of the width, its top 0.72 of the height above the bottom.
        const double boxWidth = 0.46 * width;
        const double boxHeight = boxWidth * 9 / 16;
        // For a 1080 x 1920 frame the box is 496.8 x 279.45 at x 529.2, y 537.6.
        const FrameRect box{0.95 * width - boxWidth, height - 0.72 * height, boxWidth, boxHeight};
        // A rectangle 4 px larger on every side is painted white first, leaving a white border
        // once the footage covers its middle.
        FrameCompositor::fillRect(out, {box.x - 4, box.y - 4, box.width + 8, box.height + 8}, 255, 255, 255);
        FrameCompositor::fillPane(broll, wholeBRoll, box, out);
        return;
    }
    case BRoll::Mode::split: {
        std::optional<NormRect> crop;
        // The half plan's first pane crop, when present, frames the source for the lower half.
        if (halfPlan_)
            if (const LayoutSegment* segment = halfPlan_->segment(sourceTime); segment && !segment->panes.empty())
                crop = segment->panes.front().crop(sourceTime);
        if (!crop) {
            // The speaker's upper three quarters, widened to suit the wide half.
            NormRect narrow{0.35, 0, 0.3, 0.75};
            if (const LayoutSegment* segment = plan_.segment(sourceTime); segment && !segment->panes.empty()) {
                const NormRect c = segment->panes.front().crop(sourceTime);
                narrow = {c.x, c.y, c.w, 0.75 * c.h};
            }
            // The width grows by half, capped at the full frame, around the narrow crop's centre,
            // then x and y are clamped to keep the crop inside the frame. With the default {0.35,
            // 0, 0.3, 0.75}: width 0.45, x 0.275, y 0.
            const double wide = std::min(narrow.w * 1.5, 1.0);
            const double x = std::min(std::max(narrow.x + narrow.w / 2 - wide / 2, 0.0), 1 - wide);
            const double y = std::min(std::max(narrow.y, 0.0), 1 - narrow.h);
            crop = NormRect{x, y, wide, narrow.h};
        }
        out.fill(0, 0, 0);
        // The source goes in the lower half, the footage in the upper half.
        FrameCompositor::fillPane(source, FrameRect::of(*crop, sourceSize_),
                                  FrameRect::of({0, 0.5, 1, 0.5}, compositor.outputSize()), out);
        FrameCompositor::fillPane(broll, wholeBRoll, {0, 0, width, height / 2}, out);
        return;
    }
    }
}

} // namespace vantrel
