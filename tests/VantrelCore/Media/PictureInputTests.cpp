/*
 * Checks that openMediaInputForPictures, which opens a file without the probe, gives a picture
 * reader the same video-track facts as openMediaInput, and that the two calls succeed or fail on
 * the same files. PictureTrack gathers those facts from an AVFormatContext so they can be compared
 * all at once.
 */
#include "Media/MediaInput.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// What a picture reader takes from the input: opened without the probe it
// must read the same as after it.
struct PictureTrack {
    int width = 0, height = 0, delay = 0, turns = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
    double rate = 0, duration = 0;
    // The defaulted == compares every field, so a difference in any one of them fails the
    // comparison.
    bool operator==(const PictureTrack&) const = default;
};

PictureTrack trackOf(const AVFormatContext& input) {
    const int index = firstVideoStream(input);
    // With no video stream, every field of the track stays zero.
    if (index < 0) return {};
    const AVStream& video = *input.streams[index];
    return {video.codecpar->width, video.codecpar->height, video.codecpar->video_delay, quarterTurns(video),
            video.codecpar->codec_id, av_q2d(video.avg_frame_rate), static_cast<double>(input.duration) / AV_TIME_BASE};
}

TEST(PictureInput, ReadsWhatTheProbeWouldHaveFound) {
    // B-frames, a phone's rotation, a fractional rate, held frames (variable rate).
    for (const std::string name : {"bframes.mp4", "rotated.mp4", "video-2997.mp4", "held-frames.mp4", "frame-index.mp4"}) {
        SCOPED_TRACE(name);
        const ffmpeg::InputContext probed = openMediaInput(test::media(name));
        const ffmpeg::InputContext header = openMediaInputForPictures(test::media(name));
        const PictureTrack expected = trackOf(*probed);
        // Requiring a positive width stops two empty tracks from passing as equal.
        EXPECT_GT(expected.width, 0);
        EXPECT_TRUE(trackOf(*header) == expected);
    }
}

TEST(PictureInput, FailsAsTheFullOpenDoes) {
    for (const std::string name : {"not-media.mp4", "truncated.mp4", "missing.mp4"}) {
        SCOPED_TRACE(name);
        bool fullFailed = false;
        try {
            (void)openMediaInput(test::media(name));
        } catch (const std::exception&) {
            fullFailed = true;
        }
        bool picturesFailed = false;
        try {
            (void)openMediaInputForPictures(test::media(name));
        } catch (const std::exception&) {
            picturesFailed = true;
        }
        // Only agreement is checked; the two calls may throw different exception types.
        EXPECT_EQ(picturesFailed, fullFailed);
    }
}

} // namespace
} // namespace vantrel
