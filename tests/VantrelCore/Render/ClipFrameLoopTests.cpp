#include "Render/ClipFrameLoop.h"

#include "Media/MediaError.h"
#include "Media/VantrelError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

namespace vantrel {
namespace {

// The frame number the long-index fixture codes in sixteen bands.
int longIndexOf(const DecodedFrame& frame) {
    cv::Mat bands;
    cv::resize(frame.image(DecodedFrame::Format::gray), bands, cv::Size(1, 16), 0, 0, cv::INTER_AREA);
    int index = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (bands.at<uchar>(bit, 0) >= 128) index |= 1 << bit;
    return index;
}

// The grey level a composed frame carried, read back from the luma plane.
int levelOf(const AVFrame& yuv) {
    const double y = yuv.data[0][yuv.linesize[0] * (yuv.height / 2) + yuv.width / 2];
    return static_cast<int>(std::lround((y - 16) * 255 / 219));
}

CutList keeping(std::vector<TimeSpan> kept) {
    CutList cuts;
    cuts.kept = std::move(kept);
    return cuts;
}

ClipFrameLoop::Input input(std::vector<TimeSpan> kept, const std::string& media = "long-index.mp4") {
    ClipFrameLoop::Input in;
    in.source = test::media(media);
    in.cuts = keeping(kept);
    in.clipSpan = kept.empty() ? TimeSpan{1, 2} : TimeSpan{kept.front().start, kept.back().end};
    in.frameDuration = {1, 10};
    return in;
}

// What the loop handed over: per output frame the source frame number (and
// B-roll frame number) seen by the composer, and the order the sink saw.
struct Recording {
    std::mutex mutex;
    std::map<int64_t, int> source;
    std::map<int64_t, int> broll;
    std::vector<int> sinkOrder;
    std::atomic<int> composers{0};

    ClipFrameLoop::ComposerFactory factory() {
        return [this] {
            ++composers;
            return [this](const ClipFrameLoop::Frame& frame, ComposedFrame& out) {
                const int index = longIndexOf(frame.source);
                std::lock_guard lock(mutex);
                source[frame.index] = index;
                if (frame.broll) broll[frame.index] = longIndexOf(*frame.broll);
                const auto level = static_cast<std::uint8_t>(frame.index % 200);
                out.reset(32, 32);
                out.fill(level, level, level);
            };
        };
    }
    ClipFrameLoop::Sink sink() {
        return [this](const AVFrame& yuv) { sinkOrder.push_back(levelOf(yuv)); };
    }
};

TEST(ClipFrameLoop, PosterFrameAndReadRange) {
    const std::tuple<double, FrameDuration, int64_t> posters[] = {
        {1.2, {1, 30}, 18},          // half the clip: 0.6 s
        {10, {1, 30}, 30},           // at most 1 s
        {2.99, {1, 30}, 30},
        {1, {1001, 30000}, 15},      // 0.5 s falls between frames 14 and 15
        {0, {1, 30}, 0},
    };
    for (const auto& [duration, fd, frame] : posters)
        EXPECT_EQ(ClipFrameLoop::posterFrame(duration, fd), frame) << duration;
    EXPECT_EQ(ClipFrameLoop::readRange({0.1, 2}), (TimeSpan{0, 2.2}));
    EXPECT_EQ(ClipFrameLoop::readRange({5, 6}), (TimeSpan{4.8, 6.2}));
    EXPECT_GE(ClipFrameLoop::defaultWorkers(), 1);
}

TEST(ClipFrameLoop, EveryFrameComesFromItsSourceTimeInOrder) {
    // Two kept spans 3 s apart share a stretch; one 20 s later gets its own reader.
    Recording recording;
    const auto in = input({{1.0, 2.0}, {5.0, 5.6}, {27.0, 28.04}});
    const auto result = ClipFrameLoop::run(in, recording.factory(), recording.sink(), 4);

    // 2.64 s at 10 fps: 26 frames, the part of a frame left over is dropped.
    ASSERT_EQ(result.framesWritten, 26);
    EXPECT_EQ(recording.composers, 4);
    for (int64_t i = 0; i < 26; ++i) {
        const int expected = i < 10 ? 10 + int(i) : i < 16 ? 50 + int(i - 10) : 270 + int(i - 16);
        EXPECT_EQ(recording.source[i], expected) << "output frame " << i;
        EXPECT_NEAR(recording.sinkOrder[size_t(i)], int(i), 1) << "written in place " << i;
    }
    // The poster is the frame at 1 s, as composed.
    ASSERT_FALSE(result.poster.empty());
    EXPECT_NEAR(result.poster.at<cv::Vec4b>(0, 0)[0], 10, 1);
}

TEST(ClipFrameLoop, BRollFramesFollowTheirFootageAndBadFootageIsSkipped) {
    Recording recording;
    auto in = input({{1.0, 3.0}});
    in.broll = {
        {"b1", test::media("long-index.mp4"), 12.0, 0.5},
        {"gone", test::media("missing.mp4"), 0, 0.5},
        {"text", test::media("not-media.mp4"), 0, 0.5},
        {"nofile", std::nullopt, 0, 0.5},
    };
    in.brollAt = [](double t) -> std::optional<std::pair<std::string, double>> {
        if (t >= 0.5 && t < 1.0) return std::pair{std::string("b1"), 12.0 + (t - 0.5)};
        if (t >= 1.0 && t < 1.5) return std::pair{std::string("gone"), t};
        if (t >= 1.5) return std::pair{std::string("text"), t};
        return std::nullopt;
    };
    const auto result = ClipFrameLoop::run(in, recording.factory(), recording.sink(), 2);
    ASSERT_EQ(result.framesWritten, 20);
    EXPECT_EQ(recording.broll, (std::map<int64_t, int>{{5, 120}, {6, 121}, {7, 122}, {8, 123}, {9, 124}}));
}

TEST(ClipFrameLoop, EndsEarlyWhenAStretchHasNoPicture) {
    // The second stretch lies past the 30 s source: the clip's part stops there.
    Recording recording;
    const auto result = ClipFrameLoop::run(input({{1.0, 2.0}, {40.0, 41.0}}), recording.factory(), recording.sink());
    EXPECT_EQ(result.framesWritten, 10);
    EXPECT_EQ(recording.sinkOrder.size(), 10u);
}

TEST(ClipFrameLoop, NothingKeptWritesNoFrameButStillOpensTheSource) {
    Recording recording;
    const auto result = ClipFrameLoop::run(input({}), recording.factory(), recording.sink());
    EXPECT_EQ(result.framesWritten, 0);
    EXPECT_TRUE(result.poster.empty());
    EXPECT_THROW(ClipFrameLoop::run(input({}, "not-media.mp4"), recording.factory(), recording.sink()), MediaError);
}

TEST(ClipFrameLoop, FailuresAndStopsEndEveryThread) {
    Recording recording;
    // A source that isn't a video fails before any frame.
    EXPECT_THROW(ClipFrameLoop::run(input({{0, 1}}, "not-media.mp4"), recording.factory(), recording.sink()), MediaError);
    EXPECT_THROW(ClipFrameLoop::run(input({{0, 1}}, "audio-only.m4a"), recording.factory(), recording.sink()),
                 VantrelError);

    // A composer failing part-way.
    const ClipFrameLoop::ComposerFactory failing = [] {
        return [](const ClipFrameLoop::Frame& frame, ComposedFrame& out) {
            if (frame.index == 7) throw std::runtime_error("compose broke");
            out.reset(32, 32);
        };
    };
    std::string message;
    try {
        ClipFrameLoop::run(input({{1, 4}}), failing, [](const AVFrame&) {}, 3);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "compose broke");

    // The writer failing.
    int written = 0;
    const ClipFrameLoop::Sink brokenSink = [&](const AVFrame&) {
        if (++written == 4) throw VantrelError::writerFailed("append");
    };
    EXPECT_THROW(ClipFrameLoop::run(input({{1, 4}}), recording.factory(), brokenSink, 3), VantrelError);
    EXPECT_EQ(written, 4);

    // A stop request while writing.
    std::stop_source stop;
    int beforeStop = 0;
    const ClipFrameLoop::Sink stopping = [&](const AVFrame&) {
        if (++beforeStop == 5) stop.request_stop();
    };
    EXPECT_THROW(ClipFrameLoop::run(input({{1, 4}}), recording.factory(), stopping, 2, stop.get_token()),
                 OperationCancelled);
    EXPECT_EQ(beforeStop, 5);
    EXPECT_THROW(ClipFrameLoop::run(input({{1, 4}}), recording.factory(), stopping, 2, stop.get_token()),
                 OperationCancelled);
}

} // namespace
} // namespace vantrel
