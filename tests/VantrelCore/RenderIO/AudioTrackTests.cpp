#include "Media/FrameDuration.h"
#include "Render/AudioTrack.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

AudioTrack ramp(int64_t frames) {
    AudioTrack track;
    for (int64_t i = 0; i < frames; ++i) {
        track.samples.push_back(1.0f);
        track.samples.push_back(-1.0f);
    }
    return track;
}

int64_t firstLoudFrame(const AudioTrack& track, float level) {
    for (int64_t i = 0; i < track.frameCount(); ++i)
        if (std::abs(track.samples[static_cast<size_t>(i) * 2]) > level) return i;
    return -1;
}

TEST(AudioTrack, ReadGivesExactlyTheSpansLength) {
    struct Case {
        const char* file;
        TimeSpan span;
        int64_t frames;
    };
    const Case cases[] = {
        {"no-audio.mp4", {0, 2.5}, 120000},   // no sound: silence
        {"video-30.mp4", {2, 1}, 0},          // reversed span
        {"video-30.mp4", {2, 5}, 144000},     // past the file's end: padded
        {"video-30.mp4", {0.5, 1.25}, 36000}, // inside: trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const AudioTrack track = AudioTrack::read(test::media(c.file), c.span);
        EXPECT_EQ(track.frameCount(), c.frames);
    }
    const AudioTrack silent = AudioTrack::read(test::media("no-audio.mp4"), {0, 2.5});
    EXPECT_EQ(firstLoudFrame(silent, 0.0f), -1);
    const AudioTrack tail = AudioTrack::read(test::media("video-30.mp4"), {2, 5});
    EXPECT_EQ(firstLoudFrame(AudioTrack{std::vector<float>(tail.samples.begin() + 2 * 60000, tail.samples.end())}, 0.0f), -1);
}

TEST(AudioTrack, ReadKeepsSoundAtItsPlace) {
    // Clicks at every whole second: read from 0.9 s, the click lands 0.1 s in.
    const AudioTrack clicks = AudioTrack::read(test::media("flash-click.mp4"), {0.9, 2.0});
    EXPECT_NEAR(static_cast<double>(firstLoudFrame(clicks, 0.3f)), 4800.0, 48.0);

    // From the very start: the encoder's priming is dropped, the first click kept.
    EXPECT_EQ(firstLoudFrame(AudioTrack::read(test::media("flash-click.mp4"), {0, 0.5}), 0.3f), 0);

    // Sound that starts half a second after the picture (mono, 44.1 kHz).
    const AudioTrack late = AudioTrack::read(test::media("late-audio.mp4"), {0, 2});
    EXPECT_EQ(late.frameCount(), 96000);
    EXPECT_NEAR(static_cast<double>(firstLoudFrame(late, 0.05f)), 24000.0, 96.0);
    // Mono comes out on both channels.
    EXPECT_FLOAT_EQ(late.samples[2 * 30000], late.samples[2 * 30000 + 1]);
}

TEST(AudioTrack, CutFadesEachPieceAndKeepsTheGivenOrder) {
    const AudioTrack source = ramp(48000);
    // Frame counts: 1 frame stays at full level, 2 frames are both silent.
    EXPECT_FLOAT_EQ(source.cut({{0, 1.0 / 48000}}).samples[0], 1.0f);
    const AudioTrack two = source.cut({{0, 2.0 / 48000}});
    EXPECT_EQ(two.samples, std::vector<float>({0.0f, -0.0f, 0.0f, -0.0f}));

    const AudioTrack piece = source.cut({{0.5, 0.5 + 1000.0 / 48000}});
    ASSERT_EQ(piece.frameCount(), 1000);
    EXPECT_FLOAT_EQ(piece.samples[0], 0.0f);
    EXPECT_FLOAT_EQ(piece.samples[2 * 100], 100.0f / 384.0f);
    EXPECT_FLOAT_EQ(piece.samples[2 * 383], 383.0f / 384.0f);
    for (int i = 384; i < 616; ++i) ASSERT_FLOAT_EQ(piece.samples[2 * i], 1.0f) << i;
    EXPECT_FLOAT_EQ(piece.samples[2 * 999], 0.0f);

    // Order as given, even backwards and overlapping; spans outside are skipped.
    AudioTrack numbered;
    for (int i = 0; i < 4800; ++i) numbered.samples.insert(numbered.samples.end(), {float(i), float(i)});
    const AudioTrack joined = numbered.cut({{0.05, 0.07}, {0.0, 0.02}, {0.01, 0.03}, {5, 6}, {-1, -0.5}});
    ASSERT_EQ(joined.frameCount(), 960 * 3);
    EXPECT_FLOAT_EQ(joined.samples[2 * 480], 2880.0f);
    EXPECT_FLOAT_EQ(joined.samples[2 * (960 + 480)], 480.0f);
    EXPECT_FLOAT_EQ(joined.samples[2 * (1920 + 480)], 960.0f);
}

TEST(AudioTrack, CensorBleepsOrMutesInsideTheTrackOnly) {
    AudioTrack track = ramp(96);
    track.censor({0, 48.0 / 48000}, AudioTrack::Censor::bleep);
    EXPECT_FLOAT_EQ(track.samples[0], 0.0f);
    EXPECT_NEAR(track.samples[2 * 12], 0.18f, 1e-5);
    EXPECT_NEAR(track.samples[2 * 36], -0.18f, 1e-5);
    EXPECT_FLOAT_EQ(track.samples[2 * 12 + 1], track.samples[2 * 12]);
    EXPECT_FLOAT_EQ(track.samples[2 * 48], 1.0f);

    AudioTrack late = ramp(96);
    late.censor({6.0 / 48000, 10.0 / 48000}, AudioTrack::Censor::bleep);
    EXPECT_NEAR(late.samples[2 * 6], 0.127f, 0.001f); // phase tied to the frame index

    // Minutes into a clip the tone is as clean as at its start.
    AudioTrack far;
    far.fit(1'000'100);
    far.censor({1'000'000.0 / 48000, 1'000'100.0 / 48000}, AudioTrack::Censor::bleep);
    for (int64_t i = 1'000'000; i < 1'000'100; ++i)
        ASSERT_NEAR(far.samples[static_cast<size_t>(i) * 2], 0.18 * std::sin(2 * M_PI * double(i % 48) / 48), 1e-5)
            << "frame " << i;

    AudioTrack muted = ramp(96);
    muted.censor({-1, 10.0 / 48000}, AudioTrack::Censor::mute);
    muted.censor({90.0 / 48000, 5}, AudioTrack::Censor::mute);
    EXPECT_EQ(muted.frameCount(), 96);
    EXPECT_FLOAT_EQ(muted.samples[2 * 9], 0.0f);
    EXPECT_FLOAT_EQ(muted.samples[2 * 10], 1.0f);
    EXPECT_FLOAT_EQ(muted.samples[2 * 89], 1.0f);
    EXPECT_FLOAT_EQ(muted.samples[2 * 95], 0.0f);

    EXPECT_EQ(AudioTrack{}.frameCount(), 0);
    EXPECT_DOUBLE_EQ(AudioTrack{}.duration(), 0.0);
}

TEST(AudioTrack, PartsMeetOnTheirFramesBoundaries) {
    // A 1.0 s intro at 1001/30000 s per frame fills 29 frames (0.9676 s): its
    // sound is cut to those frames so the clip's sound starts with its first frame.
    const FrameDuration fd{1001, 30000};
    const AudioTrack intro = ramp(48000);
    const AudioTrack clip = ramp(10);
    const AudioTrack joined = AudioTrack::joined({{&intro, 29}, {&clip, 30}, {nullptr, 1}}, fd);
    EXPECT_EQ(fd.audioFrameAt(29), 46446);
    EXPECT_EQ(joined.frameCount(), fd.audioFrameAt(60));
    EXPECT_FLOAT_EQ(joined.samples[2 * 46445], 1.0f);
    EXPECT_FLOAT_EQ(joined.samples[2 * 46446], 1.0f);   // the clip's first frame
    EXPECT_FLOAT_EQ(joined.samples[2 * 46456], 0.0f);   // clip sound padded with silence
}

TEST(FrameDuration, FromTheSourcesRate) {
    const std::pair<double, FrameDuration> cases[] = {
        {29.97, {1001, 30000}}, {29.95, {1001, 30000}}, {29.99, {1001, 30000}}, {29.969999313354492, {1001, 30000}},
        {30, {1, 30}},          {0, {1, 30}},           {-5, {1, 30}},          {59.94, {1001, 60000}},
        {60, {1, 60}},          {25, {1, 25}},          {23.976, {1, 24}},      {24.5, {1, 25}},
    };
    for (const auto& [fps, expected] : cases) EXPECT_EQ(FrameDuration::forRate(fps), expected) << fps;
    EXPECT_EQ((FrameDuration{1, 30}.framesIn(10.0)), 300);
    EXPECT_EQ((FrameDuration{1001, 30000}.framesIn(1.0)), 29);
    EXPECT_EQ((FrameDuration{1, 30}.framesIn(0.02)), 0);
}

} // namespace
} // namespace vantrel
