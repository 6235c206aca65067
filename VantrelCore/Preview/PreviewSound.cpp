/*
 * Produces a preview's sound as interleaved float frames in output time. The timeline's kept
 * source spans are laid end to end as pieces. read() walks its position through those pieces,
 * pulls each piece's source samples through readSource, fades both ends of every piece and
 * silences muted output spans. readSource keeps one forward buffer of decoded samples and seeks
 * the decoder only when asked for a frame before the buffer or well past its end, so steady
 * playback decodes straight on. When the source has no usable audio, reads give silence.
 */
#include "Preview/PreviewSound.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Length of the fade at each end of a piece, in frames. A piece shorter than twice this fades over
// half its length instead.
constexpr int64_t rampFrames = 384;
// Further ahead than this, the decoder seeks instead of decoding through.
constexpr int64_t seekGap = PreviewSound::sampleRate / 2;

// The tiny epsilon stops a time that sits on a frame boundary, but lands a hair below it in
// floating point, from flooring to the frame before.
int64_t frameAt(double seconds) { return static_cast<int64_t>(std::floor(seconds * PreviewSound::sampleRate + 1e-6)); }

} // namespace

PreviewSound::PreviewSound(std::shared_ptr<const PreviewTimeline> timeline, double from, std::vector<TimeSpan> muted)
    : timeline_(std::move(timeline)), muted_(std::move(muted)), position_(frameAt(std::max(from, 0.0))) {
    // Each boundary is rounded to frames on its own, and the pieces are packed back to back from
    // 0, so output positions have no rounding gaps or overlaps. A kept span shorter than one frame
    // is skipped.
    int64_t at = 0;
    for (const TimeSpan& kept : timeline_->cuts.kept) {
        const int64_t start = frameAt(kept.start);
        const int64_t length = std::max<int64_t>(frameAt(kept.end) - start, 0);
        if (length == 0) continue;
        pieces_.push_back({at, length, start});
        at += length;
    }
    if (!timeline_->hasAudio) return;
    // A source that fails to open or has no audio stream leaves decoder_ empty, and reads then
    // yield silence instead of throwing.
    try {
        decoder_ = std::make_unique<AudioDecoder>(timeline_->source, sampleRate, channels);
        if (!decoder_->hasAudio()) decoder_.reset();
    } catch (const std::exception&) {
        decoder_.reset();
    }
}

void PreviewSound::readSource(int64_t q, int64_t count, float* out) {
    std::fill(out, out + count * channels, 0.0f);
    if (!decoder_) return;
    const int64_t buffered = static_cast<int64_t>(buffer_.size() / channels);
    // Seeks when nothing is buffered, when q is before the buffer, or when q is more than seekGap
    // past the buffered end. A smaller gap is decoded through instead.
    if (bufferStart_ < 0 || q < bufferStart_ || q > bufferStart_ + buffered + seekGap) {
        decoder_->seek(static_cast<double>(q) / sampleRate);
        buffer_.clear();
        bufferStart_ = -1;
        ended_ = false;
    }
    std::vector<float> piece;
    try {
        // Decodes until the buffer reaches q + count or the stream ends. The buffer's start comes
        // from the first decoded piece's own time, which after a seek need not equal q.
        while (!ended_ && (bufferStart_ < 0 || bufferStart_ + static_cast<int64_t>(buffer_.size() / channels) < q + count)) {
            piece.clear();
            double startTime = 0;
            ended_ = !decoder_->next(piece, startTime);
            if (piece.empty()) continue;
            if (bufferStart_ < 0) bufferStart_ = frameAt(startTime);
            buffer_.insert(buffer_.end(), piece.begin(), piece.end());
        }
    } catch (const std::exception&) {
        ended_ = true; // what was read plays; the rest is silence
    }
    if (bufferStart_ < 0) return;
    const int64_t have = static_cast<int64_t>(buffer_.size() / channels);
    for (int64_t i = 0; i < count; ++i) {
        const int64_t k = q + i - bufferStart_;
        // Frames that the buffer doesn't cover keep the zero written at the top.
        if (k < 0 || k >= have) continue;
        out[i * channels] = buffer_[static_cast<size_t>(k * channels)];
        out[i * channels + 1] = buffer_[static_cast<size_t>(k * channels + 1)];
    }
    // Sound before q is not needed again.
    const int64_t drop = std::clamp<int64_t>(q + count - bufferStart_, 0, have);
    // Drops everything before q + count, clamped to what is held. For example, with bufferStart_
    // 1000, q 1200 and count 100, 300 frames are dropped and the buffer then starts at 1300.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(drop * channels));
    bufferStart_ += drop;
}

void PreviewSound::read(std::vector<float>& out, int64_t frames) {
    const size_t base = out.size();
    out.resize(base + static_cast<size_t>(frames * channels), 0.0f);
    float* data = out.data() + base;
    int64_t done = 0;
    while (done < frames) {
        const int64_t p = position_ + done;
        const auto piece = std::find_if(pieces_.begin(), pieces_.end(),
                                        [&](const Piece& each) { return p < each.outputStart + each.length; });
        // Finds the first piece not yet finished at p. If none is found, p is past the last piece.
        if (piece == pieces_.end() || p < piece->outputStart) {
            // Past the end (or before the first piece): silence.
            const int64_t next = piece == pieces_.end() ? frames : std::min(frames, piece->outputStart - position_);
            // next counts from position_, like done. Taking the max with done + 1 guarantees
            // progress. Past the end it jumps to frames, leaving the rest zero.
            done = std::max(next, done + 1);
            continue;
        }
        const int64_t inPiece = p - piece->outputStart;
        const int64_t count = std::min(frames - done, piece->length - inPiece);
        readSource(piece->sourceStart + inPiece, count, data + done * channels);
        // Fades at the piece's ends, as the render joins its kept spans.
        const int64_t ramp = std::min(piece->length / 2, rampFrames);
        for (int64_t i = 0; i < count; ++i) {
            const int64_t k = inPiece + i;
            const int64_t fromEdge = std::min(k, piece->length - 1 - k);
            if (fromEdge >= ramp) continue;
            const float gain = static_cast<float>(fromEdge) / static_cast<float>(rampFrames);
            data[(done + i) * channels] *= gain;
            data[(done + i) * channels + 1] *= gain;
        }
        done += count;
    }
    // Muted spans are in output time and are applied after the fades, zeroing every frame of this
    // read they overlap. A span outside the read gives from >= to and does nothing.
    for (const TimeSpan& span : muted_) {
        const int64_t from = std::max(frameAt(span.start), position_);
        const int64_t to = std::min(frameAt(span.end), position_ + frames);
        for (int64_t p = from; p < to; ++p) {
            data[(p - position_) * channels] = 0;
            data[(p - position_) * channels + 1] = 0;
        }
    }
    // Advances by the whole request, silent frames included.
    position_ += frames;
}

} // namespace vantrel
