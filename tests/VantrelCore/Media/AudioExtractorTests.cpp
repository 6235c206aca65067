/*
 * Tests decoding a file's sound into mono float samples at a requested rate, with a progress
 * callback and a stop token, and writing such samples as a 16-bit mono WAV, both as bytes and to a
 * file. The header checks read fields by copying raw bytes at fixed offsets, and the sample checks
 * pin down rounding and clamping. The file tests also read the written WAV back through the same
 * decoder.
 */
#include "Media/AudioExtractor.h"
#include "Media/MediaError.h"
#include "Media/VantrelError.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vantrel {
namespace {

// memcpy reads the field in host byte order without an unaligned pointer cast.
uint32_t read32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

int16_t read16(const std::string& bytes, size_t at) {
    int16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

TEST(AudioExtractor, StereoSourceComesOutMonoAtTheAskedRate) {
    std::vector<double> reported;
    const std::vector<float> samples =
        AudioExtractor::samples(test::media("video-30.mp4"), 16000, [&](double f) { reported.push_back(f); });
    // 3 s of a 440 Hz tone.
    EXPECT_NEAR(static_cast<double>(samples.size()), 48000.0, 1100.0);
    int crossings = 0;
    // Samples 16000 to 32000 are the second second, where a 440 Hz tone changes sign 880 times.
    for (size_t i = 16000; i + 1 < 32000; ++i)
        if ((samples[i] < 0) != (samples[i + 1] < 0)) ++crossings;
    EXPECT_NEAR(crossings, 880, 10); // one second: two crossings per period

    ASSERT_FALSE(reported.empty());
    double last = 0;
    // Progress must only rise, by more than 0.02 per report, and never pass 1.
    for (double f : reported) {
        if (f < 1.0) { EXPECT_GT(f - last, 0.02); } // the last may be clamped to 1
        EXPECT_LE(f, 1.0);
        last = f;
    }
}

TEST(AudioExtractor, FailuresNameTheirCause) {
    try {
        AudioExtractor::samples(test::media("no-audio.mp4"));
        FAIL() << "expected noAudioTrack";
    } catch (const VantrelError& error) {
        EXPECT_STREQ(error.what(), "no-audio.mp4 has no audio track.");
    }
    EXPECT_THROW(AudioExtractor::samples(test::media("not-media.mp4")), MediaError);

    std::stop_source stop;
    stop.request_stop();
    // A token stopped before the call makes it throw OperationCancelled.
    EXPECT_THROW(AudioExtractor::samples(test::media("video-30.mp4"), 16000, {}, stop.get_token()), OperationCancelled);
}

TEST(AudioExtractor, WavHeaderAndSampleConversion) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Samples are scaled by 32767 and cut toward zero, so 0.5 gives 16383 and 0.99999 gives 32766.
    // Values past ±1 clamp to ±32767, so -1 never reaches -32768, and NaN becomes 32767.
    const std::pair<float, int16_t> cases[] = {
        {0.0f, 0},        {1.0f, 32767},     {1.5f, 32767},   {nan, 32767},  {0.99999f, 32766},
        {-1.0f, -32767},  {-3.0f, -32767},   {0.5f, 16383},   {-0.5f, -16383},
    };
    std::vector<float> samples;
    for (const auto& c : cases) samples.push_back(c.first);
    const std::string bytes = AudioExtractor::wavBytes(samples, 16000);
    // A 44-byte header plus 2 bytes per sample.
    ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(read32(bytes, 4), 36 + 2 * samples.size());
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(read32(bytes, 16), 16u);
    EXPECT_EQ(read16(bytes, 20), 1);
    EXPECT_EQ(read16(bytes, 22), 1);
    EXPECT_EQ(read32(bytes, 24), 16000u);
    // Byte rate is 16000 samples times 2 bytes.
    EXPECT_EQ(read32(bytes, 28), 32000u);
    EXPECT_EQ(read16(bytes, 32), 2);
    EXPECT_EQ(read16(bytes, 34), 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(read32(bytes, 40), 2 * samples.size());
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(read16(bytes, 44 + 2 * i), cases[i].second) << "sample " << i;
}

TEST(AudioExtractor, WritesIntoNewFoldersAndEmptyStreams) {
    test::TemporaryFolder folder;
    const auto target = folder / "a/b/audio-16k.wav";
    // Writing creates the missing a/b folders; an empty stream still gets a full 44-byte header
    // with zero data.
    AudioExtractor::writeWAV({}, 16000, target);
    const std::string bytes = test::readFile(target);
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(read32(bytes, 4), 36u);
    EXPECT_EQ(read32(bytes, 40), 0u);

    // Round trip through the reader: the written file decodes to the same length.
    std::vector<float> tone(16000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    AudioExtractor::writeWAV(tone, 16000, target);
    EXPECT_EQ(AudioExtractor::samples(target).size(), tone.size());

    // Written a block at a time, the file holds the same bytes across block edges.
    std::vector<float> longer(1'200'000);
    // The values sweep from -1 up to 1 in steps of 0.001, so the rounding of the whole range is
    // also checked across block edges.
    for (size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<float>(i % 2001) / 1000.0f - 1.0f;
    AudioExtractor::writeWAV(longer, 16000, target);
    EXPECT_TRUE(test::readFile(target) == AudioExtractor::wavBytes(longer, 16000));
}

} // namespace
} // namespace vantrel
