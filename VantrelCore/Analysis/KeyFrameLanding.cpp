#include "Analysis/KeyFrameLanding.h"

#include "Media/MediaInput.h"
#include "Media/VideoDecoder.h"

#include <cmath>

namespace vantrel {

std::optional<LandedKeyFrame> landOnKeyFrame(AVFormatContext& input, const StreamClock& clock, int64_t key) {
    AVStream* stream = input.streams[clock.index];
    const AVIndexEntry* next = avformat_index_get_entry_from_timestamp(stream, key + 1, 0);
    const int64_t beyond = next ? next->timestamp : key + static_cast<int64_t>(std::ceil(1 / clock.timeBase));
    // Some containers take the time sought as a presentation time less an
    // offset of their own: aimed halfway to the next key frame, the seek lands
    // on this one all the same.
    for (const int64_t target : {key + (beyond - key) / 2, key}) {
        if (av_seek_frame(&input, clock.index, target, AVSEEK_FLAG_BACKWARD) < 0)
            continue;
        ffmpeg::Packet packet = ffmpeg::makePacket();
        if (readPacketOf(input, clock.index, *packet) < 0)
            continue;
        // Some containers index key frames by the time they are shown.
        const bool landed = (packet->flags & AV_PKT_FLAG_KEY) && (packet->dts == key || packet->pts == key);
        if (!landed || packet->pts == AV_NOPTS_VALUE)
            continue;
        const double shown = packet->pts * clock.timeBase - clock.origin;
        return LandedKeyFrame{shown, std::move(packet)};
    }
    return std::nullopt;
}

// Frames shown before a key frame but decoded after it (an open group's
// leading pictures) may refer to pictures before it: a reading that starts
// at or after the key frame is shown never wants them.
std::optional<LandedKeyFrame> landOnKeyFrameShownBy(AVFormatContext& input, const StreamClock& clock, double time,
                                                    double slack) {
    AVStream* stream = input.streams[clock.index];
    if (avformat_index_get_entries_count(stream) <= 0)
        return std::nullopt;
    const auto target = static_cast<int64_t>(std::floor((time + slack + clock.origin) / clock.timeBase));
    const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(stream, target, AVSEEK_FLAG_BACKWARD);
    // A key frame decoded by the time may be shown after it: the one before then serves.
    for (int tries = 0; key && tries < 4; ++tries) {
        const int64_t stamp = key->timestamp;
        std::optional<LandedKeyFrame> landed = landOnKeyFrame(input, clock, stamp);
        if (landed && landed->shown <= time + slack)
            return landed;
        key = avformat_index_get_entry_from_timestamp(stream, stamp - 1, AVSEEK_FLAG_BACKWARD);
    }
    return std::nullopt;
}

void seekWellBefore(AVFormatContext& input, const StreamClock& clock, double time) {
    AVStream* stream = input.streams[clock.index];
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // The same margin as the render's reader: key frames are found by decode
    // time, which runs ahead of presentation time when frames are reordered.
    const double target = time - VideoDecoder::seekPreRoll;
    const int64_t timestamp =
        target > 0 ? static_cast<int64_t>(std::floor((target + clock.origin) / clock.timeBase)) : start;
    if (av_seek_frame(&input, clock.index, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(&input, clock.index, start, AVSEEK_FLAG_BACKWARD);
}

ffmpeg::Packet seekToKeyFrameShownBy(AVFormatContext& input, const StreamClock& clock, double time, double slack) {
    if (std::optional<LandedKeyFrame> key = landOnKeyFrameShownBy(input, clock, time, slack))
        return std::move(key->packet);
    seekWellBefore(input, clock, time);
    return {};
}

} // namespace vantrel
