#include "Media/SequentialFrames.h"

#include "Media/VantrelError.h"

#include <utility>

namespace vantrel {

namespace {
constexpr double epsilon = 1e-6;
// Frames showing this long before a wanted start are never the one showing at it
// unless the video has a gap there.
constexpr double dropMargin = 0.1;
}

SequentialFrames::SequentialFrames(const std::filesystem::path& file, double start, double end)
    : decoder_(file), start_(start), end_(end) {
    seekFor(start);
    position(start);
}

void SequentialFrames::seekFor(double start) {
    // First the key frame the index puts at or before `start`: the closest,
    // so the least to decode. The index goes by decode time, so that key
    // frame may show after `start`; position() then seeks again with the
    // pre-roll.
    closeSeek_ = start > 0;
    decoder_.seek(start);
}

void SequentialFrames::restart(double start, double end) {
    std::deque<DecodedFrame> held;
    for (std::optional<DecodedFrame>* frame : {&current_, &next_, &queued_})
        if (*frame) held.push_back(std::move(**frame));
    current_.reset();
    next_.reset();
    queued_.reset();
    // Decoding on from here is exact and, when seeking would land no later
    // than what is already decoded, never slower.
    bool decodeOn = false;
    if (failure_.empty() && !finished_ && !held.empty() && held.front().time() <= start + epsilon) {
        const std::optional<double> key = decoder_.keyFrameAtOrBefore(start - VideoDecoder::seekPreRoll);
        const double decoded = held.back().time();
        decodeOn = key ? *key <= decoded + epsilon : start - decoded < VideoDecoder::seekPreRoll;
    }
    start_ = start;
    end_ = end;
    finished_ = false;
    failure_.clear();
    if (decodeOn) {
        closeSeek_ = false;
        replay_ = std::move(held);
    } else {
        replay_.clear();
        seekFor(start);
    }
    position(start);
}

void SequentialFrames::position(double start) {
    // Frames that show well before `start` are passed over undecoded where
    // nothing refers to them; should the frame showing at `start` be one of
    // those (a gap in the frames), it is read again without passing over.
    const double dropBefore = start - dropMargin;
    bool dropping = start > dropMargin;
    if (dropping) decoder_.dropUnreferencedBefore(dropBefore);
    try {
        while (true) {
            std::optional<DecodedFrame> before;
            std::optional<DecodedFrame> first;
            // The first frame is the one showing at `start`: the last one that
            // begins at or before it, else the first one after it.
            while (std::optional<DecodedFrame> frame = decodeOne()) {
                if (closeSeek_) {
                    closeSeek_ = false;
                    if (frame->time() > start + epsilon) {
                        decoder_.seek(start - VideoDecoder::seekPreRoll);
                        if (dropping) decoder_.dropUnreferencedBefore(dropBefore);
                        continue;
                    }
                }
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
            const std::optional<DecodedFrame>& shown = first ? first : before;
            if (dropping && shown && shown->time() < dropBefore + epsilon) {
                dropping = false;
                replay_.clear();
                queued_.reset();
                finished_ = false;
                decoder_.seek(start - VideoDecoder::seekPreRoll);
                continue;
            }
            if (first) next_ = std::move(first);
            else finished_ = true;
            return;
        }
    } catch (const VantrelError& error) {
        failure_ = error.payload();
    }
}

std::optional<DecodedFrame> SequentialFrames::decodeOne() {
    if (!replay_.empty()) {
        DecodedFrame frame = std::move(replay_.front());
        replay_.pop_front();
        return frame;
    }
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
