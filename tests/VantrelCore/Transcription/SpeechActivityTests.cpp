#include "Transcription/HopEnergy.h"
#include "Transcription/SpeechActivity.h"
#include "Transcription/SpeechChunks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;

namespace {

constexpr int rate = 16000;
constexpr std::size_t hopSamples = 160;

// Audio built hop by hop: a pattern where 'x' is a loud noise-like hop
// (about -20 dBFS), '.' is digital silence and 't' is a steady tone hop.
std::vector<float> hops(const std::string& pattern) {
    std::vector<float> samples(pattern.size() * hopSamples, 0.0f);
    unsigned seed = 12345;
    for (std::size_t h = 0; h < pattern.size(); ++h)
        for (std::size_t i = 0; i < hopSamples; ++i) {
            float& s = samples[h * hopSamples + i];
            if (pattern[h] == 'x') {
                seed = seed * 1103515245u + 12345u;
                s = (float((seed >> 16) & 0x7fff) / 32767.0f - 0.5f) * 0.35f;
            } else if (pattern[h] == 't') {
                s = 0.1f * float(std::sin(2 * 3.14159265 * 440 * double(h * hopSamples + i) / rate));
            }
        }
    return samples;
}

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

std::string flags(const SpeechActivity& activity) {
    std::string text;
    for (bool f : activity.frames()) text += f ? 'x' : '.';
    return text;
}

} // namespace

TEST(SpeechActivity, HopsAndEnergies) {
    EXPECT_EQ(SpeechActivity(std::vector<float>(16000), rate).frames().size(), 100u);
    EXPECT_EQ(SpeechActivity(std::vector<float>(16159), rate).energy().size(), 100u);
    const SpeechActivity silence(std::vector<float>(1600), rate);
    EXPECT_FLOAT_EQ(silence.energy().front(), -100.0f);
    const std::vector<float> full(160, 1.0f);
    EXPECT_FLOAT_EQ(SpeechActivity(full, rate).energy().front(), 0.0f);
    // Fewer samples than a hop, or none: nothing at all, and every query answers "no".
    for (const auto& few : {std::vector<float>(159, 0.5f), std::vector<float>{}}) {
        const SpeechActivity activity(few, rate);
        EXPECT_TRUE(activity.frames().empty());
        EXPECT_TRUE(activity.energy().empty());
        EXPECT_FALSE(activity.isSpeech(0));
        EXPECT_EQ(activity.speechRatio(TimeSpan{0, 1}), 0);
        EXPECT_TRUE(activity.silences(0).empty());
    }
}

// The loudness of an episode is measured as its sound is decoded, in pieces
// of whatever size the decoder hands out: the hops must be those of the whole.
TEST(HopEnergy, PiecesOfAnySizeGiveTheHopsOfTheWholeStream) {
    std::vector<float> samples = hops("x..xxtt.x" + repeat('x', 20) + "t.");
    samples.resize(samples.size() + 90, 0.25f); // part of a hop at the end counts for nothing
    const std::vector<float> whole = SpeechActivity(samples, rate).energy();
    ASSERT_EQ(whole.size(), 31u);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, hopSamples - 1, hopSamples, hopSamples + 1,
                                    std::size_t{1000}, samples.size()}) {
        HopEnergy energy(rate);
        for (std::size_t at = 0; at < samples.size(); at += piece)
            energy.add(std::span(samples).subspan(at, std::min(piece, samples.size() - at)));
        EXPECT_EQ(energy.values(), whole) << "pieces of " << piece;
    }
    HopEnergy tooSlow(99);
    tooSlow.add(samples);
    EXPECT_TRUE(tooSlow.values().empty());
}

TEST(SpeechActivity, SpeechFlagsFillGapsAndDropBlips) {
    const std::string lead = repeat('.', 100), tail = repeat('.', 100), talk = repeat('x', 60);
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"a 100 ms drop inside speech is filled", lead + talk + repeat('.', 10) + talk + tail,
         lead + talk + repeat('x', 10) + talk + tail},
        {"a 120 ms drop is still filled", lead + talk + repeat('.', 12) + talk + tail,
         lead + talk + repeat('x', 12) + talk + tail},
        {"a 130 ms drop stays silence", lead + talk + repeat('.', 13) + talk + tail,
         lead + talk + repeat('.', 13) + talk + tail},
        {"a leading silence is never filled", repeat('.', 5) + talk + tail, repeat('.', 5) + talk + tail},
        {"a 30 ms click in silence is removed", lead + repeat('x', 3) + lead + talk + tail,
         lead + repeat('.', 3) + lead + talk + tail},
        {"a 40 ms click is still removed", lead + repeat('x', 4) + lead + talk + tail,
         lead + repeat('.', 4) + lead + talk + tail},
        {"a 50 ms burst stays speech", lead + repeat('x', 5) + lead + talk + tail,
         lead + repeat('x', 5) + lead + talk + tail},
        {"a 30 ms burst at the very end stays speech", lead + talk + lead + repeat('x', 3),
         lead + talk + lead + repeat('x', 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(flags(SpeechActivity(hops(c.input), rate)), c.expected) << c.name;
}

TEST(SpeechActivity, ASteadyToneIsNotSpeech) {
    // Every window has the same quiet and loud level, so the threshold sits 8 dB above it.
    const SpeechActivity activity(hops(repeat('t', 1500)), rate);
    EXPECT_EQ(flags(activity), repeat('.', 1500));
}

TEST(SpeechActivity, Queries) {
    // 0.0-1.0 silence, 1.0-2.0 speech, 2.0-2.5 silence.
    const SpeechActivity activity(hops(repeat('.', 100) + repeat('x', 100) + repeat('.', 50)), rate);
    struct Ratio {
        TimeSpan span;
        double ratio;
    };
    for (const Ratio& r : {Ratio{{0.5, 1.5}, 0.5}, Ratio{{1.0, 2.0}, 1.0}, Ratio{{-5, 0.5}, 0.0},
                           Ratio{{1.5, 99}, 50.0 / 100.0}, Ratio{{1.5, 1.5}, 0.0}, Ratio{{2.0, 1.0}, 0.0}})
        EXPECT_DOUBLE_EQ(activity.speechRatio(r.span), r.ratio) << r.span.start << "-" << r.span.end;
    EXPECT_DOUBLE_EQ(activity.speech(TimeSpan{0.5, 1.5}), 0.5);
    EXPECT_DOUBLE_EQ(activity.speech(TimeSpan{1.5, 0.5}), 0.0);
    EXPECT_FALSE(activity.isSpeech(0.999));
    EXPECT_TRUE(activity.isSpeech(1.0));
    EXPECT_FALSE(activity.isSpeech(-0.001));
    EXPECT_FALSE(activity.isSpeech(2.5));
    EXPECT_FALSE(activity.isSpeech(std::nan("")));

    // Leading and trailing silences are reported too, each by its hop times.
    const auto all = activity.silences(0.3);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (TimeSpan{0.0, 1.0}));
    EXPECT_EQ(all[1], (TimeSpan{2.0, 2.5}));
    EXPECT_EQ(activity.silences(0.6).size(), 1u);
}

TEST(SpeechActivity, ASilenceAsLongAsTheMinimumCountsByItsComputedTimes) {
    // The length is end − start of the two hop times in doubles, so a run whose
    // hop count equals the minimum may fall just short of it or just reach it.
    struct Case {
        std::size_t speechBefore, silentHops;
        double minimum;
        std::size_t expected;
    };
    const Case cases[] = {
        {14, 15, 0.15, 0},   // 0.29 − 0.14 = 0.1499999…
        {100, 15, 0.15, 1},  // 1.15 − 1.00 = 0.1500000…1
        {28, 30, 0.3, 0},    // 0.58 − 0.28 = 0.2999999…
        {100, 30, 0.3, 1},   // 1.30 − 1.00 = 0.3000000…4
    };
    for (const Case& c : cases) {
        const SpeechActivity activity(hops(repeat('x', c.speechBefore) + repeat('.', c.silentHops) + repeat('x', 100)), rate);
        EXPECT_EQ(activity.silences(c.minimum).size(), c.expected) << c.speechBefore << " + " << c.silentHops;
    }
}

TEST(SpeechActivity, TightenPullsWordEdgesOntoSpeech) {
    // Speech 1.0-1.5 s, silence 1.5-2.0 s, speech 2.0-2.5 s, silence to 3.5 s.
    const std::string audio = repeat('.', 100) + repeat('x', 50) + repeat('.', 50) + repeat('x', 50) + repeat('.', 100);
    const SpeechActivity activity(hops(audio), rate);
    ASSERT_EQ(flags(activity), audio);
    const std::vector<TimeSpan> pause{{1.5, 2.0}};
    struct Case {
        const char* name;
        RawWord word;
        std::optional<std::vector<TimeSpan>> pauses;
        double start, end;
    };
    const Case cases[] = {
        {"0.5 s before the pause, 0.04 s after: ends 0.04 s after the pause start", {"w", 1.0, 2.04}, pause, 1.0, 1.54},
        {"0.04 s before, 0.5 s after: starts 0.02 s before the pause end", {"w", 1.46, 2.5}, pause, 1.98, 2.5},
        {"0.3 s before, 0.2 s after: both sides stay", {"w", 1.2, 2.2}, pause, 1.2, 2.2},
        {"own silences used when none are given", {"w", 0.7, 1.5}, std::nullopt, 0.98, 1.5},
        {"end pulled to 0.04 s after the last speech hop", {"w", 1.0, 1.8}, std::vector<TimeSpan>{}, 1.0, 1.54},
        {"a move of 0.08 s or less is not made", {"w", 0.93, 1.5}, std::vector<TimeSpan>{}, 0.93, 1.5},
        {"shorter than 7 hops: never moved", {"w", 0.9, 1.06}, std::vector<TimeSpan>{}, 0.9, 1.06},
        {"a word ending before its start comes out 0.05 s long", {"w", 3.0, 2.9}, std::vector<TimeSpan>{}, 3.0, 3.05},
        {"a pause leaving no speech on either side ends the pause rule", {"w", 1.0, 1.3},
         std::vector<TimeSpan>{{0.9, 1.4}, {1.02, 1.3}}, 1.0, 1.3},
    };
    for (const Case& c : cases) {
        const auto result = activity.tighten({c.word}, c.pauses);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_NEAR(result[0].start, c.start, 1e-9) << c.name;
        EXPECT_NEAR(result[0].end, c.end, 1e-9) << c.name;
        EXPECT_EQ(result[0].text, "w");
    }
}

TEST(SpeechActivity, TightenStrongSidesAndUnorderedPauses) {
    // Speech 0-0.3 s, pause 0.3-0.5 s, speech 0.5-0.7 s (0.3 s before, 0.2 s after).
    const std::string audio = repeat('x', 30) + repeat('.', 20) + repeat('x', 20) + repeat('.', 100);
    const SpeechActivity activity(hops(audio), rate);
    const RawWord word{"w", 0.0, 0.7, 0.5};
    auto kept = activity.tighten({word}, std::vector<TimeSpan>{{0.3, 0.5}});
    EXPECT_NEAR(kept[0].start, 0.0, 1e-9);
    EXPECT_NEAR(kept[0].end, 0.7, 1e-9);
    EXPECT_EQ(kept[0].confidence, 0.5);
    // The same answer whatever the order of the given pauses, including ones far away.
    const auto a = activity.tighten({word}, std::vector<TimeSpan>{{5, 6}, {0.3, 0.5}, {1.0, 1.2}});
    const auto b = activity.tighten({word}, std::vector<TimeSpan>{{0.3, 0.5}, {1.0, 1.2}, {5, 6}});
    EXPECT_EQ(a, b);
}

TEST(SpeechChunks, CutsAtSilencesAndLeavesSilenceOut) {
    // 2 s of silence, 10 s speech, 5 s silence, 40 s speech without a pause, 3 s silence.
    const std::string audio =
        repeat('.', 200) + repeat('x', 1000) + repeat('.', 500) + repeat('x', 4000) + repeat('.', 300);
    const SpeechActivity activity(hops(audio), rate);
    const double duration = double(audio.size()) / 100;
    const auto chunks = speechChunks(activity, duration, 30);
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_NEAR(chunks.front().start, 1.85, 1e-9);  // padded 0.15 s into the silence
    EXPECT_NEAR(chunks.front().end, 12.15, 1e-9);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_LE(chunks[i].end - chunks[i].start, 30.0 + 1e-9);
        if (i > 0) {
            EXPECT_LE(chunks[i - 1].end, chunks[i].start);
        }
    }
    // Every speech hop lies in a chunk.
    for (std::size_t h = 0; h < activity.frames().size(); ++h) {
        if (!activity.frames()[h]) continue;
        const double t = (double(h) + 0.5) * 0.01;
        EXPECT_TRUE(std::any_of(chunks.begin(), chunks.end(), [&](const TimeSpan& c) { return c.contains(t); }))
            << "speech at " << t << " is in no chunk";
    }
    // Nothing to hear, nothing to decode; a steady sound is still decoded whole.
    EXPECT_TRUE(speechChunks(SpeechActivity(std::vector<float>(16000), rate), 1.0).empty());
    const auto tone = speechChunks(SpeechActivity(hops(repeat('t', 200)), rate), 2.0);
    ASSERT_EQ(tone.size(), 1u);
    EXPECT_EQ(tone[0], (TimeSpan{0, 2.0}));
}
