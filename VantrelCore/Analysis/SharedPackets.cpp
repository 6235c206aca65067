#include "Analysis/SharedPackets.h"

#include "Media/MediaError.h"
#include "Media/VantrelError.h"

namespace vantrel {

SharedPackets::SharedPackets(ffmpeg::InputContext input, StreamClock clock, std::filesystem::path source)
    : input_(std::move(input)), clock_(clock), source_(std::move(source)) {}

std::deque<ffmpeg::Packet> SharedPackets::stretch(double start, double end, double slack, double margin) {
    std::deque<ffmpeg::Packet> packets;
    const std::lock_guard lock(mutex_);
    if (std::optional<LandedKeyFrame> key = landOnKeyFrameShownBy(*input_, clock_, start, slack))
        packets.push_back(std::move(key->packet));
    else
        seekWellBefore(*input_, clock_, start);
    // A frame is decoded no later than it is shown; where the container gives
    // no decode time, frames reordered over a second are not expected.
    const auto beyond = [&](const AVPacket& packet) {
        const int64_t decoded = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
        const double lateness = packet.dts != AV_NOPTS_VALUE ? margin : margin + 1;
        return decoded != AV_NOPTS_VALUE && decoded * clock_.timeBase - clock_.origin >= end + lateness;
    };
    while (true) {
        ffmpeg::Packet packet = ffmpeg::makePacket();
        const int result = av_read_frame(input_.get(), packet.get());
        if (result == AVERROR_EOF)
            break;
        if (result < 0)
            throw VantrelError::readerFailed(ffmpegErrorText(result));
        if (packet->stream_index != clock_.index)
            continue;
        if (beyond(*packet))
            break;
        packets.push_back(std::move(packet));
    }
    return packets;
}

} // namespace vantrel
