// The sound read a stretch at a time: the working copy on disk, and the
// engines reading stretches of it instead of the whole.
#include "Media/AudioExtractor.h"
#include "Transcription/MelCepstrum.h"
#include "Transcription/PocketSphinxTranscriber.h"
#include "Transcription/SampleFile.h"
#include "Transcription/SpeechActivity.h"
#include "Transcription/VoiceDiarizer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <random>

using namespace vantrel;

namespace {

// Sound in memory that remembers the longest stretch it was asked for.
class LongestReadSource final : public SampleSource {
public:
    explicit LongestReadSource(std::span<const float> samples) : inner_(samples) {}
    std::size_t size() const override { return inner_.size(); }
    using SampleSource::read;
    void read(std::size_t first, std::span<float> out) const override {
        std::size_t seen = longest_;
        while (out.size() > seen && !longest_.compare_exchange_weak(seen, out.size())) {
        }
        inner_.read(first, out);
    }
    std::size_t longest() const { return longest_; }

private:
    SampleSpan inner_;
    mutable std::atomic<std::size_t> longest_{0};
};

// Minutes of noise bursts of changing loudness with quiet between: speech
// enough for the activity and the diarizer, across several of their stretches.
std::vector<float> burstySound(double seconds) {
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::vector<float> sound(std::size_t(seconds * 16000));
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const std::size_t second = i / 16000;
        const bool loud = second % 7 < 5;
        const float level = loud ? 0.05f + 0.02f * float(second % 3) : 0.0005f;
        sound[i] = level * noise(random);
    }
    return sound;
}

} // namespace

TEST(SampleFile, HoldsExactlyWhatWasAppendedAndLeavesNoFileBehind) {
    test::TemporaryFolder folder;
    std::vector<float> sound(200'003);
    for (std::size_t i = 0; i < sound.size(); ++i) sound[i] = std::sin(float(i) * 0.01f) * float(i % 97) / 97.0f;
    sound[5] = -2.5f;  // beyond full scale stays as it was
    sound[6] = std::numeric_limits<float>::denorm_min();
    {
        SampleFile file(folder.path());
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the working copy has a name";
        const std::size_t sizes[] = {1, 0, 333, 65'536, 70'001};
        for (std::size_t first = 0, k = 0; first < sound.size(); ++k) {
            const std::size_t take = std::min(sizes[k % std::size(sizes)], sound.size() - first);
            file.append(std::span(sound).subspan(first, take));
            first += take;
        }
        EXPECT_LT(file.size(), sound.size()) << "the last block is read before it was written";
        file.finish();
        ASSERT_EQ(file.size(), sound.size());

        struct Stretch {
            std::size_t first, count;
        };
        for (const Stretch s : {Stretch{0, sound.size()}, Stretch{65'530, 20}, Stretch{199'999, 4}, Stretch{17, 0},
                                Stretch{sound.size(), 0}}) {
            std::vector<float> out(s.count);
            file.read(s.first, out);
            EXPECT_TRUE(std::equal(out.begin(), out.end(), sound.begin() + std::ptrdiff_t(s.first)))
                << s.first << " + " << s.count;
        }
        EXPECT_EQ(file.read(199'990, 100).size(), 13u);  // cut short at the end
        std::vector<float> past(4);
        EXPECT_THROW(file.read(200'000, past), std::out_of_range);
        EXPECT_THROW(file.read(sound.size() + 1, std::span<float>{}), std::out_of_range);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_THROW(SampleFile(folder / "missing"), std::runtime_error);
}

TEST(MelCepstrum, ALongRunTakenInStretchesGivesWhatShortRunsGive) {
    // Longer than one transform, so its stretches meet inside the run; it
    // starts at the first hop and ends at the last, where frames reach past
    // the sound.
    const std::vector<float> sound = burstySound(47.3);
    const std::size_t hops = sound.size() / MelCepstrum::hopSamples;
    const MelCepstrum cepstrum;
    const std::vector<float> whole = cepstrum.compute(SampleSpan(sound), 0, hops + 1);
    ASSERT_EQ(whole.size(), (hops + 1) * MelCepstrum::coefficients);
    std::vector<float> pieced;
    for (std::size_t from = 0; from <= hops; from += 999) {
        const auto piece = cepstrum.compute(sound, from, std::min(hops + 1, from + 999));
        pieced.insert(pieced.end(), piece.begin(), piece.end());
    }
    ASSERT_EQ(pieced.size(), whole.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differing += whole[i] == pieced[i] ? 0 : 1;
    EXPECT_EQ(differing, 0u);
}

TEST(SampleSource, TheEnginesReadStretchesNotTheWholeSound) {
    const std::vector<float> sound = burstySound(150);
    const LongestReadSource source(sound);
    const SpeechActivity inMemory(sound, 16000);
    const SpeechActivity read(source, 16000);
    EXPECT_EQ(read.energy(), inMemory.energy());
    EXPECT_EQ(read.frames(), inMemory.frames());
    EXPECT_LT(source.longest(), sound.size());
    EXPECT_LE(source.longest(), std::size_t(61 * 16000));

    const LongestReadSource diarized(sound);
    const auto turns = VoiceDiarizer().diarize(diarized, 2, {}, {});
    EXPECT_FALSE(turns.empty());
    EXPECT_LE(diarized.longest(), std::size_t(61 * 16000));

    // Little to decode, but longer than the stretches it reads.
    std::vector<float> mostlyQuiet(sound.begin(), sound.begin() + 70 * 16000);
    std::fill(mostlyQuiet.begin() + 3 * 16000, mostlyQuiet.end(), 0.0f);
    const LongestReadSource recognised(mostlyQuiet);
    PocketSphinxTranscriber().transcribe({}, recognised, icu::Locale("en"), {}, {});
    EXPECT_GT(recognised.longest(), 0u);
    EXPECT_LE(recognised.longest(), std::size_t(61 * 16000));
}
