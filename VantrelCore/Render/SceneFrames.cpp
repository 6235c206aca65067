/*
 * Prepares, once at construction, what the render of one clip needs: the cut list, the layout
 * plan, the caption pages and the B-roll inserts mapped to output time. All of it goes into one
 * State that is then shared read-only. The accessors return references into that State. composer()
 * returns a closure holding its own shared_ptr, so the State lives as long as any compose thread
 * still uses it. Frames are drawn by scaling the picture until it covers the output frame and
 * keeping its centre.
 */
#include "Render/SceneFrames.h"

#include "Layout/LayoutPlanner.h"
#include "Render/Bumper.h"
#include "Render/CaptionPaginator.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vantrel {

// Filled only in the constructor, then held through a pointer to const.
struct SceneFrames::State {
    Clip clip;
    Style style;
    CutList cuts;
    LayoutPlan plan;
    std::vector<CaptionPage> pages;
    std::vector<std::pair<BRoll, TimeSpan>> broll;
    SourceSize source;
    RenderSize output;
};

namespace {

// The picture scaled to cover the frame, centred (stand-in composition).
void fillInto(const DecodedFrame& picture, cv::Mat& bgra) {
    // The larger of the two ratios makes the picture cover both sides. For example, 1920x1080 into
    // 1080x1920 gives k = max(0.5625, 1.778) = 1.778. The picture scales to 3413x1920 and the crop
    // starts 1166 pixels from the left.
    const double k = std::max(double(bgra.cols) / picture.width(), double(bgra.rows) / picture.height());
    // Taking the max with the frame size keeps a rounded-down side from ending one pixel short,
    // which would push the crop rectangle outside the scaled image.
    const int w = std::max(bgra.cols, static_cast<int>(std::lround(picture.width() * k)));
    const int h = std::max(bgra.rows, static_cast<int>(std::lround(picture.height() * k)));
    const cv::Mat scaled = picture.image(DecodedFrame::Format::bgra, w, h);
    scaled(cv::Rect((w - bgra.cols) / 2, (h - bgra.rows) / 2, bgra.cols, bgra.rows)).copyTo(bgra);
}

} // namespace

SceneFrames::SceneFrames(const Clip& clip, const Style& style, const Transcript& transcript,
                         const VisualAnalysis& analysis, SourceSize source, RenderSize output) {
    auto state = std::make_shared<State>();
    state->clip = clip;
    state->style = style;
    // The cut list comes first because the caption pages and the B-roll output spans below are
    // both worked out through it.
    state->cuts = CutList::make(clip, style, transcript);
    state->plan = LayoutPlanner().plan(clip, style, transcript, analysis);
    state->pages = CaptionPaginator::pages(clip, style, transcript, state->cuts);
    for (const BRoll& item : clip.broll) {
        // Inserts without a file are skipped. So are inserts whose source span has no output span.
        // The rest keep their clip order.
        if (!item.file) continue;
        if (auto span = state->cuts.outputSpan(item.span())) state->broll.emplace_back(item, *span);
    }
    state->source = source;
    state->output = output;
    state_ = std::move(state);
}

SceneFrames::~SceneFrames() = default;

const CutList& SceneFrames::cuts() const { return state_->cuts; }
const LayoutPlan& SceneFrames::plan() const { return state_->plan; }
const std::vector<CaptionPage>& SceneFrames::pages() const { return state_->pages; }

std::optional<std::pair<std::string, double>> SceneFrames::brollShowing(double t) const {
    // Walking backwards lets a later insert win where spans overlap. Spans are half-open. Example:
    // an insert at output 10–14 with offset 2, asked for t = 11.5, gives 2 + 1.5 = 3.5 seconds
    // into its footage.
    for (auto entry = state_->broll.rbegin(); entry != state_->broll.rend(); ++entry)
        if (entry->second.start <= t && t < entry->second.end)
            return std::pair{entry->first.id, entry->first.offset + (t - entry->second.start)};
    return std::nullopt;
}

std::vector<BRollFootage> SceneFrames::brollFootage(const std::filesystem::path& episodeFolder,
                                                    const MediaRoots& roots) const {
    std::vector<BRollFootage> footage;
    for (const auto& [item, span] : state_->broll)
        footage.push_back({item.id, item.url(episodeFolder, roots), item.offset, std::max(0.0, span.end - span.start)});
    return footage;
}

ClipFrameLoop::Composer SceneFrames::composer() const {
    // Capturing the shared_ptr by value keeps the State alive for as long as the composer exists.
    return [state = state_](const ClipFrameLoop::Frame& frame, cv::Mat& bgra) {
        // A frame with decoded B-roll shows it in place of the source picture.
        fillInto(frame.broll ? *frame.broll : frame.source, bgra);
    };
}

cv::Mat SceneFrames::bumperFrame(const Bumper&, const DecodedFrame& picture) const {
    // cv::Mat takes rows (height) before columns (width).
    cv::Mat bgra(state_->output.height, state_->output.width, CV_8UC4);
    fillInto(picture, bgra);
    return bgra;
}

} // namespace vantrel
