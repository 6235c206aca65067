/*
 * Serves several readers, each reading its own stretch of one stream, from a single demuxer under
 * one mutex. stretch seeks to the key frame shown by the start. more resumes a batch. collect
 * stops at a byte limit or once decoding passes the end plus the margin. The input records whether
 * it still stands right after a batch's last packet; if not, goOnAfter repositions it there first.
 */
#include "Analysis/SharedPackets.h"

#include "Media/MediaError.h"
#include "Media/VantrelError.h"

namespace vantrel {

namespace {

// Packets are told apart by where they lie in the file, or else by decode time.
bool samePacket(int64_t dts, int64_t pos, int64_t otherDts, int64_t otherPos) {
    // Where both packets have a byte position, that position and the decode time together decide.
    // Otherwise the decode times must be set and equal.
    if (pos >= 0 && otherPos >= 0)
        return pos == otherPos && dts == otherDts;
    return dts != AV_NOPTS_VALUE && dts == otherDts;
}

void noteLast(SharedPackets::Batch& batch, const AVPacket& packet) {
    batch.lastDts = packet.dts;
    batch.lastPts = packet.pts;
    batch.lastPos = packet.pos;
}

} // namespace

SharedPackets::SharedPackets(ffmpeg::InputContext input, StreamClock clock, std::filesystem::path source,
                             std::size_t batchBytes)
    : input_(std::move(input)), clock_(clock), source_(std::move(source)), batchBytes_(batchBytes) {}

SharedPackets::Batch SharedPackets::stretch(double start, double end, double slack, double margin) {
    Batch batch;
    batch.end = end;
    batch.margin = margin;
    const std::lock_guard lock(mutex_);
    // The seek moves the input away from any batch it followed.
    standsAfterBatch_ = false;
    if (ffmpeg::Packet key = seekToKeyFrameShownBy(*input_, clock_, start, slack)) {
        noteLast(batch, *key);
        batch.packets.push_back(std::move(key));
    }
    collect(batch);
    return batch;
}

SharedPackets::Batch SharedPackets::more(const Batch& before) {
    Batch batch;
    batch.end = before.end;
    batch.margin = before.margin;
    batch.complete = before.complete;
    // A finished batch yields an empty, complete one without touching the input.
    if (before.complete)
        return batch;
    const std::lock_guard lock(mutex_);
    // Collecting goes straight on only if the input was left right after this batch's last packet;
    // reading any other stretch in between forces a repositioning.
    if (!standsAfterBatch_ || !samePacket(before.lastDts, before.lastPos, standsAfterDts_, standsAfterPos_))
        goOnAfter(before);
    collect(batch);
    return batch;
}

// Another stretch was read meanwhile: back to the key frame before the last
// packet handed, and on past it without handing anything.
void SharedPackets::goOnAfter(const Batch& before) {
    AVStream* stream = input_->streams[clock_.index];
    const int64_t known = before.lastDts != AV_NOPTS_VALUE ? before.lastDts : before.lastPts;
    const AVIndexEntry* key = known != AV_NOPTS_VALUE
                                  ? avformat_index_get_entry_from_timestamp(stream, known, AVSEEK_FLAG_BACKWARD)
                                  : nullptr;
    const std::optional<LandedKeyFrame> landed =
        key ? landOnKeyFrame(*input_, clock_, key->timestamp) : std::nullopt;
    if (!landed) {
        // With no index entry or key frame to land on, the code seeks well before the last
        // packet's time, or 0 without one, and finds the packet by reading forward.
        const double time = known != AV_NOPTS_VALUE ? known * clock_.timeBase - clock_.origin : 0;
        seekWellBefore(*input_, clock_, time);
    } else if (samePacket(before.lastDts, before.lastPos, landed->packet->dts, landed->packet->pos)) {
        return; // the key frame's own packet, read already, was the last one handed
    }
    ffmpeg::Packet packet = ffmpeg::makePacket();
    while (true) {
        const int result = av_read_frame(input_.get(), packet.get());
        // Reaching the end without meeting the last handed packet means the batch can't be
        // resumed.
        if (result < 0)
            throw VantrelError::readerFailed(result == AVERROR_EOF ? std::string("the picture ended early")
                                                                   : ffmpegErrorText(result));
        const bool found = packet->stream_index == clock_.index &&
                           samePacket(before.lastDts, before.lastPos, packet->dts, packet->pos);
        av_packet_unref(packet.get());
        if (found)
            return;
    }
}

void SharedPackets::collect(Batch& batch) {
    standsAfterBatch_ = false;
    // A frame is decoded no later than it is shown; where the container gives
    // no decode time, frames reordered over a second are not expected.
    const auto beyond = [&](const AVPacket& packet) {
        const int64_t decoded = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
        // With end 10 and margin 0.5, a packet decoded at 10.5 s stops collecting. A packet with
        // only a pts must reach 11.5 s.
        const double lateness = packet.dts != AV_NOPTS_VALUE ? batch.margin : batch.margin + 1;
        return decoded != AV_NOPTS_VALUE && decoded * clock_.timeBase - clock_.origin >= batch.end + lateness;
    };
    std::size_t bytes = 0;
    for (const ffmpeg::Packet& packet : batch.packets)
        bytes += static_cast<std::size_t>(packet->size);
    while (true) {
        // The limit is checked before each read, so every batch takes at least one packet, and the
        // spot is recorded so the next call to more can skip repositioning.
        if (bytes >= batchBytes_ && !batch.packets.empty()) {
            standsAfterBatch_ = true;
            standsAfterDts_ = batch.lastDts;
            standsAfterPos_ = batch.lastPos;
            return;
        }
        ffmpeg::Packet packet = ffmpeg::makePacket();
        const int result = av_read_frame(input_.get(), packet.get());
        if (result == AVERROR_EOF)
            break;
        if (result < 0)
            throw VantrelError::readerFailed(ffmpegErrorText(result));
        if (packet->stream_index != clock_.index)
            continue;
        // The first packet past the end is dropped and the batch is marked complete.
        if (beyond(*packet))
            break;
        bytes += static_cast<std::size_t>(packet->size);
        noteLast(batch, *packet);
        batch.packets.push_back(std::move(packet));
    }
    batch.complete = true;
}

} // namespace vantrel
