/*
 * Builds the timeline that players and posters read from a source's probe and a scene's cut list,
 * and draws single stills from it. composition adds the kept spans to get the output length and
 * adds a track for each B-roll entry whose file resolves, probes and has usable footage. The item
 * pairs that timeline with the scene box. muteSpans, brollShowingAt and posterFrom read the box's
 * current scene at call time, so a changed scene shows without rebuilding the timeline. poster
 * runs posterTime, brollShowingAt and posterFrom in turn over a PreviewReader opened for the one
 * frame.
 */
#include "Preview/LivePreview.h"

#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"
#include "Preview/PreviewReader.h"
#include "Render/CensorSpans.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vantrel {

const PreviewTimeline::BRollTrack* PreviewTimeline::track(const std::string& id) const {
    const auto found = brollTracks.find(id);
    // The map holds an index into broll; composition fills both together, so the index always
    // points at a pushed track.
    return found == brollTracks.end() ? nullptr : &broll[found->second];
}

namespace LivePreview {

namespace {

MediaInfo probeSource(const std::filesystem::path& source) {
    try {
        return MediaProbe::probe(source);
    } catch (const VantrelError& error) {
        // Only a missing video track is rewritten; every other error is rethrown unchanged.
        if (error.kind() == VantrelError::Kind::noVideoTrack)
            throw VantrelError::unsupported("The source has no video.");
        throw;
    }
}

// The footage's length in seconds, or none when it has no readable picture.
std::optional<double> footageLength(const std::filesystem::path& file) {
    try {
        return MediaProbe::probe(file).duration;
    } catch (const std::exception&) {
        // Any failure, including footage with no video track, makes the caller skip that piece.
        return std::nullopt;
    }
}

} // namespace

// 29.97 rounds to 30 and 23.976 to 24; 0, a negative rate or NaN (the comparison is false) gives
// 30.
int frameRate(double fps) { return fps > 1 ? static_cast<int>(std::lround(fps)) : 30; }

double usableLength(double footage, double offset, const TimeSpan& span) {
    // Both differences are floored at 0 before the minimum. Example: footage 10 s, offset 4, span
    // 2 to 5 gives min(6, 3) = 3 s.
    const double length = std::min(std::max(footage - offset, 0.0), std::max(span.end - span.start, 0.0));
    // 1e-9: footage of 1.05 s from offset 1 leaves 0.05 s, not a hair more.
    return length <= 0.05 + 1e-9 ? 0 : length;
}

Item composition(const std::filesystem::path& source, std::shared_ptr<PreviewSceneBox> box,
                 const std::optional<std::filesystem::path>& folder, std::vector<Transcript::Word> words,
                 const MediaRoots& roots) {
    return composition(probeSource(source), source, std::move(box), folder, std::move(words), roots);
}

Item composition(const MediaInfo& info, const std::filesystem::path& source, std::shared_ptr<PreviewSceneBox> box,
                 const std::optional<std::filesystem::path>& folder, std::vector<Transcript::Word> words,
                 const MediaRoots& roots) {
    const std::shared_ptr<const ClipScene> scene = box->scene();

    auto timeline = std::make_shared<PreviewTimeline>();
    timeline->source = source;
    timeline->cuts = scene->cuts();
    // A span whose end is before its start adds nothing to the length.
    for (const TimeSpan& kept : timeline->cuts.kept) timeline->duration += std::max(kept.end - kept.start, 0.0);
    timeline->frameRate = frameRate(info.fps);
    timeline->sourceWidth = info.width;
    timeline->sourceHeight = info.height;
    timeline->hasAudio = info.hasAudio;
    timeline->words = std::move(words);

    const std::filesystem::path base = folder ? *folder : source.parent_path();
    for (const ClipScene::BRollEntry& entry : scene->broll()) {
        const std::optional<std::filesystem::path> file = entry.item.url(base, roots);
        // An entry is skipped when its path does not resolve, its file does not probe, or too
        // little footage is left after the offset.
        if (!file) continue;
        const std::optional<double> footage = footageLength(*file);
        if (!footage) continue;
        const double length = usableLength(*footage, entry.item.offset, entry.span);
        if (length <= 0) continue;
        // A later piece with the same id points the map at its own index; the earlier track stays
        // in broll.
        timeline->brollTracks[entry.item.id] = timeline->broll.size();
        timeline->broll.push_back({entry.item.id, *file, entry.span.start, entry.item.offset, length});
    }
    return {std::move(timeline), std::move(box)};
}

Item plain(const std::filesystem::path& source) {
    const MediaInfo info = probeSource(source);
    auto timeline = std::make_shared<PreviewTimeline>();
    timeline->source = source;
    timeline->duration = std::max(info.duration, 0.0);
    // A plain item keeps the whole file as its single kept span.
    timeline->cuts.kept = {{0, timeline->duration}};
    timeline->frameRate = frameRate(info.fps);
    timeline->sourceWidth = info.width;
    timeline->sourceHeight = info.height;
    timeline->hasAudio = info.hasAudio;
    return {std::move(timeline), nullptr};
}

std::vector<TimeSpan> muteSpans(const Item& item) {
    // A plain item has no scene, so nothing is censored.
    if (!item.box) return {};
    const std::shared_ptr<const ClipScene> scene = item.box->scene();
    return censorSpans(item.timeline->words, scene->style().cleanup, scene->cuts());
}

double posterTime(const Item& item, double at) {
    const PreviewTimeline& timeline = *item.timeline;
    // The top limit is half a frame before the end, so the frame asked for exists. At 30 fps and
    // 10 s, that is 9.9833 s. An item shorter than half a frame always gives 0.
    return std::clamp(at, 0.0, std::max(timeline.duration - timeline.frameDuration() * 0.5, 0.0));
}

std::optional<std::string> brollShowingAt(const Item& item, double t) {
    if (item.box)
        if (auto showing = item.box->scene()->brollShowing(t)) return showing->item.id;
    return std::nullopt;
}

cv::Mat posterFrom(const Item& item, const DecodedFrame& source, const DecodedFrame* broll, double t, int maxWidth,
                   int maxHeight) {
    cv::Mat image;
    if (item.box) {
        ComposedFrame out;
        item.box->compose(source, t, broll, out);
        image = out.bgra();
    } else {
        image = source.image(DecodedFrame::Format::bgra);
    }
    // fit never goes above 1, so stills are only scaled down. Example: 1080x1920 into 432x768
    // gives min(1, 0.4, 0.4) = 0.4, which is 432x768.
    const double fit = std::min({1.0, static_cast<double>(maxWidth) / image.cols,
                                 static_cast<double>(maxHeight) / image.rows});
    if (fit >= 1.0) return image;
    cv::Mat scaled;
    cv::resize(image, scaled,
               cv::Size(std::max(1, static_cast<int>(std::lround(image.cols * fit))),
                        std::max(1, static_cast<int>(std::lround(image.rows * fit)))),
               0, 0, cv::INTER_AREA);
    return scaled;
}

cv::Mat poster(const Item& item, double at, int maxWidth, int maxHeight) {
    const double t = posterTime(item, at);
    PreviewReader reader(item.timeline, t);
    const std::optional<PreviewReader::Frames> frames = reader.at(t, brollShowingAt(item, t));
    if (!frames) throw VantrelError::readerFailed("No frame");
    return posterFrom(item, frames->source, frames->broll ? &*frames->broll : nullptr, t, maxWidth, maxHeight);
}

} // namespace LivePreview

} // namespace vantrel
