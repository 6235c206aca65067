#include "Media/VideoDecoder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

using Planes = std::vector<uint8_t>;

// The picture's bytes, plane by plane, without the lines' padding.
Planes planesOf(const AVFrame& frame) {
    Planes bytes;
    for (int plane = 0; plane < 3 && frame.data[plane]; ++plane) {
        const int width = plane ? (frame.width + 1) / 2 : frame.width;
        const int height = plane ? (frame.height + 1) / 2 : frame.height;
        for (int y = 0; y < height; ++y) {
            const uint8_t* line = frame.data[plane] + static_cast<std::ptrdiff_t>(y) * frame.linesize[plane];
            bytes.insert(bytes.end(), line, line + width);
        }
    }
    return bytes;
}

long millis(double seconds) { return std::lround(seconds * 1000); }

struct StraightDecode {
    std::vector<long> times; // in order
    std::map<long, Planes> pictures;
};

StraightDecode decodeStraight(const std::filesystem::path& file) {
    StraightDecode straight;
    VideoDecoder decoder(file);
    while (std::optional<DecodedFrame> frame = decoder.next()) {
        straight.times.push_back(millis(frame->time()));
        straight.pictures[millis(frame->time())] = planesOf(frame->raw());
    }
    return straight;
}

TEST(VideoDecoder, EverySeekReadsOnWithTheFramesAStraightDecodeGives) {
    // Each step seeks one decoder kept open, then reads until `until`: every
    // frame must be the straight decode's, bit for bit, with none missing or
    // repeated, the first no later than asked.
    struct Step {
        double to, until;
        bool dropping; // frames nothing refers to may be passed over before `to`
    };
    struct Case {
        std::string file;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Key frames every 16 frames (0.533 s).
        {"frame-index.mp4",
         {
             {1.2, 1.3, false},
             {1.25, 1.4, false},  // ahead within the interval, frames still held
             {2.9, 3.0, true},    // several intervals ahead
             {1.0, 1.0, false},   // stops short of a key frame already sent
             {1.1, 1.5, false},   // ... then to that key frame
             {0.7, 0.8, true},    // back
             {0.7, 0.8, false},   // the same again
             {0.55, 5.0, false},  // through to the end
             {3.3, 3.5, false},   // after the end was reached
             {0.0, 0.2, true},
         }},
        // A moving picture with B-frames, a key frame every second and no edit list.
        {"bframes.mp4",
         {
             {1.5, 1.7, true},
             {2.2, 2.3, false},
             {1.1, 1.3, true},
             {1.1, 1.2, false},
             {0.4, 0.5, false},
             {2.9, 9.0, false},
             {0.0, 0.3, false},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const StraightDecode straight = decodeStraight(test::media(c.file));
        ASSERT_GT(straight.times.size(), 60u);
        VideoDecoder decoder(test::media(c.file));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.to);
            decoder.seek(step.to);
            if (step.dropping) decoder.dropUnreferencedBefore(step.to);
            long previous = -1;
            bool first = true;
            while (std::optional<DecodedFrame> frame = decoder.next()) {
                const long at = millis(frame->time());
                const auto picture = straight.pictures.find(at);
                ASSERT_NE(picture, straight.pictures.end()) << at;
                EXPECT_TRUE(planesOf(frame->raw()) == picture->second) << at;
                if (first) {
                    EXPECT_LE(frame->time(), std::max(step.to, straight.times.front() / 1000.0) + 1e-3);
                }
                if (previous >= 0 && (!step.dropping || previous >= millis(step.to))) {
                    const auto following = std::upper_bound(straight.times.begin(), straight.times.end(), previous);
                    ASSERT_NE(following, straight.times.end());
                    EXPECT_EQ(at, *following) << "after " << previous;
                } else if (previous >= 0) {
                    EXPECT_GT(at, previous);
                }
                previous = at;
                first = false;
                if (frame->time() >= step.until) break;
            }
            if (step.to * 1000 < straight.times.back()) {
                EXPECT_FALSE(first) << "no frame after the seek";
            }
        }
    }
}

TEST(VideoDecoder, ASeekBeforeTheLastOneReadAnythingReadsFromItsOwnPlace) {
    // The first seek lands on a key frame the decoder takes without being
    // emptied; the second comes before any frame is read, from an earlier key
    // frame whose interval runs up to the first one.
    const StraightDecode straight = decodeStraight(test::media("bframes.mp4"));
    const std::pair<double, double> seeks[] = {{2.2, 1.1}, {2.2, 0.4}, {1.5, 2.7}};
    for (auto [first, second] : seeks) {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        VideoDecoder decoder(test::media("bframes.mp4"));
        decoder.seek(first);
        decoder.seek(second);
        std::optional<DecodedFrame> frame = decoder.next();
        ASSERT_TRUE(frame);
        EXPECT_LE(frame->time(), second + 1e-3);
        for (int i = 0; i < 40 && frame; ++i, frame = decoder.next()) {
            const auto picture = straight.pictures.find(millis(frame->time()));
            ASSERT_NE(picture, straight.pictures.end()) << frame->time();
            EXPECT_TRUE(planesOf(frame->raw()) == picture->second) << frame->time();
        }
    }
}

} // namespace
} // namespace vantrel
