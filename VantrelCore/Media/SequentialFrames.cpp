#include "Media/SequentialFrames.h"

#include "Media/VantrelError.h"

#include <utility>

namespace vantrel {

namespace {
constexpr double epsilon = 1e-6;
}

SequentialFrames::SequentialFrames(const std::filesystem::path& file, double start, double end)
    : decoder_(file), start_(start), end_(end) {
    if (start > 0) decoder_.seek(start - VideoDecoder::seekPreRoll);
    try {
        // The first frame is the one showing at `start`: the last one that
        // begins at or before it, else the first one after it.
        std::optional<DecodedFrame> before;
        std::optional<DecodedFrame> first;
        while (std::optional<DecodedFrame> frame = decodeOne()) {
            if (frame->time() < start - epsilon) {
                before = std::move(frame);
                continue;
            }
            const bool inRange = frame->time() < end_ - epsilon;
            if (frame->time() <= start + epsilon || !before) {
                if (inRange) first = std::move(frame);
            } else {
                first = std::move(before);
                if (inRange) queued_ = std::move(frame);
            }
            if (!queued_ && !inRange) finished_ = true;
            break;
        }
        if (!first && before) {
            // The file ended before `start`: its last frame still shows there
            // only when `start` lies within that frame's own duration.
            const double rate = decoder_.frameRate();
            const double frameDuration = rate > 0 ? 1.0 / rate : 1.0 / 30.0;
            if (start - before->time() <= frameDuration + epsilon) first = std::move(before);
        }
        if (first) next_ = std::move(first);
        else finished_ = true;
    } catch (const VantrelError& error) {
        failure_ = error.payload();
    }
}

std::optional<DecodedFrame> SequentialFrames::decodeOne() {
    return decoder_.next();
}

std::optional<DecodedFrame> SequentialFrames::readAhead() {
    if (queued_) {
        std::optional<DecodedFrame> frame = std::move(queued_);
        queued_.reset();
        return frame;
    }
    if (finished_) return std::nullopt;
    try {
        std::optional<DecodedFrame> frame = decodeOne();
        if (!frame || frame->time() >= end_ - epsilon) {
            finished_ = true;
            return std::nullopt;
        }
        return frame;
    } catch (const VantrelError& error) {
        failure_ = error.payload();
        finished_ = true;
        return std::nullopt;
    }
}

const DecodedFrame* SequentialFrames::frame(double at, double tolerance) {
    if (failure_.empty()) {
        while (next_ && next_->time() <= at + tolerance) {
            current_ = std::move(next_);
            next_ = readAhead();
        }
    }
    if (!failure_.empty()) throw VantrelError::readerFailed(failure_);
    if (current_) return &*current_;
    if (next_) return &*next_;
    return nullptr;
}

} // namespace vantrel
