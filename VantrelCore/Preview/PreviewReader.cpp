#include "Preview/PreviewReader.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr double readMargin = 0.2;
constexpr double stretchEdge = 0.0001;
// Frame times are rounded to the stream's time base: a frame stamped a hair
// after the asked time is still the one on screen then.
constexpr double sameMoment = 0.001;

} // namespace

PreviewReader::PreviewReader(std::shared_ptr<const PreviewTimeline> timeline, double from)
    : timeline_(std::move(timeline)), stretches_(timeline_->cuts.stretches()) {
    seek(from);
}

void PreviewReader::seek(double from) {
    if (stretches_.empty()) return;
    size_t k = 0;
    while (k + 1 < stretches_.size() && from >= stretches_[k].output.end - stretchEdge) ++k;
    openStretch(k, timeline_->cuts.sourceTime(from));
    // B-roll readers start again where their footage is next asked for.
    for (auto& entry : broll_) stale_.insert(entry.first);
}

void PreviewReader::retarget(std::shared_ptr<const PreviewTimeline> timeline, double from) {
    if (timeline->source != timeline_->source) reader_.reset();
    timeline_ = std::move(timeline);
    stretches_ = timeline_->cuts.stretches();
    stretch_ = 0;
    if (stretches_.empty()) reader_.reset(); // nothing of the source is kept
    broll_.clear();
    unreadable_.clear();
    stale_.clear();
    seek(from);
}

void PreviewReader::openStretch(size_t index, double sourceTime) {
    stretch_ = index;
    const TimeSpan& range = stretches_[index].source;
    // From the frame on screen at sourceTime: starting any earlier may begin
    // in the key-frame interval before and decode all of it for nothing.
    const double half = timeline_->frameDuration() * 0.5;
    const double shown = std::min(sourceTime + sameMoment, std::max(sourceTime, range.end - half));
    const double start = std::max({0.0, range.start - readMargin, shown});
    if (reader_) reader_->restart(start, range.end + readMargin);
    else reader_ = std::make_unique<SequentialFrames>(timeline_->source, start, range.end + readMargin);
}

std::optional<PreviewReader::Frames> PreviewReader::at(double t, const std::optional<std::string>& brollID) {
    if (!reader_) return std::nullopt;
    // The frame on screen at t: the last one starting at or before it, not the nearest.
    const double tolerance = sameMoment;
    if (stretch_ + 1 < stretches_.size() && t >= stretches_[stretch_].output.end - stretchEdge) {
        size_t k = stretch_;
        while (k + 1 < stretches_.size() && t >= stretches_[k].output.end - stretchEdge) ++k;
        openStretch(k, timeline_->cuts.sourceTime(t));
    }
    const DecodedFrame* picture = reader_->frame(timeline_->cuts.sourceTime(t), tolerance);
    if (!picture) return std::nullopt;
    Frames frames{*picture, std::nullopt};

    const PreviewTimeline::BRollTrack* track = brollID ? timeline_->track(*brollID) : nullptr;
    if (track && !unreadable_.contains(track->id) && t >= track->at && t < track->at + track->length) {
        const double footage = track->offset + (t - track->at);
        auto& reader = broll_[track->id];
        try {
            const double start = std::max(0.0, footage - readMargin);
            const double end = track->offset + track->length + readMargin;
            if (!reader) reader = std::make_unique<SequentialFrames>(track->file, start, end);
            else if (stale_.erase(track->id)) reader->restart(start, end);
            if (const DecodedFrame* piece = reader->frame(footage, tolerance)) frames.broll = *piece;
        } catch (const std::exception&) {
            // Unreadable footage shows no B-roll; the clip still plays.
            unreadable_.insert(track->id);
            broll_.erase(track->id);
        }
    }
    return frames;
}

} // namespace vantrel
