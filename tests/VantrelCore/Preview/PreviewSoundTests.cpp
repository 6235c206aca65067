/*
 * Checks that PreviewSound turns a composition's timeline into interleaved two-channel float
 * samples. It should play only the kept spans and honour a start offset and muted spans. Past the
 * end, or for a source without sound, it should give silence. Each test builds an item over a test
 * clip, reads samples in one or several calls, and uses clicksIn to find the clicks and compare
 * their times with the edited timeline.
 */
#include "Preview/PreviewSound.h"

#include "PreviewFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using test::previewClip;
using test::sceneOf;

// The flash-click source clicks for 5 ms at the start of every second.
std::vector<double> clicksIn(const std::vector<float>& samples) {
    std::vector<double> clicks;
    bool inside = false;
    // Samples come in left/right pairs, so only the first channel of each frame is checked. Frame
    // i lies at i / sampleRate seconds, e.g. frame 24000 is 0.5 s at 48000 Hz.
    for (size_t i = 0; i < samples.size() / 2; ++i) {
        const bool loud = std::fabs(samples[i * 2]) > 0.3f;
        const double t = static_cast<double>(i) / PreviewSound::sampleRate;
        // One click rings for a few ms: count it once.
        if (loud && !inside && (clicks.empty() || t - clicks.back() > 0.02)) clicks.push_back(t);
        // inside remembers whether the previous frame was loud, so only a quiet-to-loud edge can
        // start a click. The 0.02 s check also merges edges that fall within one ringing click.
        inside = loud;
    }
    return clicks;
}

LivePreview::Item clickItem(const Clip& clip) {
    auto box = std::make_shared<PreviewSceneBox>(sceneOf(clip, test::bareStyle(), {}, 320, 180), true);
    return LivePreview::composition(test::media("flash-click.mp4"), box, std::nullopt);
}

TEST(PreviewSound, PlaysTheKeptSpansEndToEnd) {
    Clip clip = previewClip(0.5, 3.5);
    // Keeping 0.5–3.5 s minus 1.5–2.5 s leaves two one-second spans that play back to back, 2 s in
    // all.
    clip.removed = {{1.5, 2.5}};
    const auto item = clickItem(clip);
    ASSERT_TRUE(item.timeline->hasAudio);

    PreviewSound sound(item.timeline, 0, {});
    std::vector<float> samples;
    sound.read(samples, PreviewSound::sampleRate * 2);
    // Source clicks at 1 and 3 s land at 0.5 and 1.5 s; the one at 2 s was cut.
    const auto clicks = clicksIn(samples);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_NEAR(clicks[0], 0.5, 0.003);
    EXPECT_NEAR(clicks[1], 1.5, 0.003);
}

TEST(PreviewSound, StartsWhereItIsPutAndReadsOnInPieces) {
    const auto item = clickItem(previewClip(0, 4));
    // Starting 1.9 s into a clip that begins at source 0 puts the 2 s click 0.1 s into the samples
    // read.
    PreviewSound sound(item.timeline, 1.9, {});
    std::vector<float> samples;
    for (int i = 0; i < 30; ++i) sound.read(samples, 1024); // across reads and decoder pieces
    // position counts frames: the start 1.9 × 48000 = 91200 plus 30 × 1024 = 30720 read, 121920 in
    // all.
    EXPECT_EQ(sound.position(), static_cast<int64_t>(1.9 * 48000) + 30 * 1024);
    const auto clicks = clicksIn(samples);
    ASSERT_FALSE(clicks.empty());
    EXPECT_NEAR(clicks[0], 0.1, 0.003);
}

TEST(PreviewSound, MutesItsSpansAndIsSilentPastTheEnd) {
    const auto item = clickItem(previewClip(0, 2.5));
    // The muted span 0.95–1.05 s covers the click at 1 s, leaving those at 0 and 2 s.
    PreviewSound sound(item.timeline, 0, {{0.95, 1.05}});
    std::vector<float> samples;
    sound.read(samples, PreviewSound::sampleRate * 3);
    const auto clicks = clicksIn(samples);
    ASSERT_EQ(clicks.size(), 2u) << "the click at 1 s is muted";
    EXPECT_NEAR(clicks[0], 0, 0.008); // under the opening fade
    EXPECT_NEAR(clicks[1], 2, 0.003);
    // From frame 2.5 × 48000 = 120000 (float index 240000) on, everything past the 2.5 s timeline
    // must be exactly zero.
    for (size_t i = static_cast<size_t>(2.5 * 48000) * 2; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0.0f);
}

TEST(PreviewSound, ASilentSourcePlaysSilence) {
    auto box = std::make_shared<PreviewSceneBox>(sceneOf(previewClip(0, 1)), true);
    const auto item = LivePreview::composition(test::media("frame-index.mp4"), box, std::nullopt);
    PreviewSound sound(item.timeline, 0, {});
    std::vector<float> samples;
    sound.read(samples, 4800);
    // 4800 frames of two channels give 9600 floats.
    EXPECT_EQ(samples, std::vector<float>(9600, 0.0f));
}

} // namespace
} // namespace vantrel
