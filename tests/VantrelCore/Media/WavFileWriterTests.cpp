/*
 * Checks that WavFileWriter turns samples fed in uneven pieces into the same bytes
 * AudioExtractor::wavBytes makes from the whole buffer, and that the target appears only on
 * commit. It also checks that a writer dropped without commit, or refused at construction, leaves
 * an existing file as it was with no other files beside it. Last, it checks that
 * AudioExtractor::stream hands on exactly the samples AudioExtractor::samples returns, in more
 * than one piece with non-decreasing progress, and throws when stopped or when the file has no
 * audio.
 */
#include "Media/AudioExtractor.h"
#include "Media/MediaError.h"
#include "Media/VantrelError.h"
#include "Media/WavFileWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vantrel {
namespace {

// Lists the plain file names directly inside folder in sorted order, so tests can compare against
// an exact list and catch any leftover side file.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(WavFileWriter, PiecesOfAnySizeMakeTheFileTheWholeWouldMake) {
    test::TemporaryFolder folder;
    std::vector<float> whole(150'001);
    // Samples step through i % 4001 scaled into -1 to 1: i = 0 gives -1, i = 2000 gives 0, i =
    // 4000 gives 1.
    for (std::size_t i = 0; i < whole.size(); ++i) whole[i] = float(i % 4001) / 2000.0f - 1.0f;
    // Sizes are cycled, and the list includes an empty piece, so append must accept zero samples.
    const std::size_t sizes[] = {1, 0, 7, 4096, 65'537, 3};
    WavFileWriter writer(folder / "new/audio.wav", 16000);
    for (std::size_t first = 0, k = 0; first < whole.size(); ++k) {
        // The last piece is cut to what remains: one cycle takes 69,644 samples and two take
        // 139,288. The next four pieces reach 143,392, and the 65,537 slot then shrinks to the
        // final 6,609.
        const std::size_t take = std::min(sizes[k % std::size(sizes)], whole.size() - first);
        writer.append(std::span(whole).subspan(first, take));
        first += take;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "new/audio.wav")) << "in place before it was finished";
    // commit puts the finished file at the target inside the "new" folder, which nothing else in
    // the test creates.
    writer.commit();
    // size() counts samples appended, not bytes.
    EXPECT_EQ(writer.size(), whole.size());
    EXPECT_TRUE(test::readFile(folder / "new/audio.wav") == AudioExtractor::wavBytes(whole, 16000));
    // Only the finished file remains in the folder after commit.
    EXPECT_EQ(namesIn(folder / "new"), std::vector<std::string>{"audio.wav"});
}

TEST(WavFileWriter, UnfinishedOrRefusedTheOldFileStaysAndNothingIsLeftBehind) {
    test::TemporaryFolder folder;
    const auto target = folder / "audio.wav";
    const std::vector<float> old(100, 0.25f);
    AudioExtractor::writeWAV(old, 16000, target);
    const std::string oldBytes = test::readFile(target);
    {
        // This writer goes out of scope without commit, which must discard its samples and keep
        // the old file.
        WavFileWriter dropped(target, 16000);
        dropped.append(std::vector<float>(5000, -0.5f));
    }
    EXPECT_TRUE(test::readFile(target) == oldBytes);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"audio.wav"});

    try {
        // The constructor rejects a sample rate of 2^30 with kind unsupported; the listing after
        // it shows the refusal leaves no file behind.
        WavFileWriter tooFast(target, 1 << 30);
        FAIL() << "a rate the format can't hold was accepted";
    } catch (const VantrelError& e) {
        EXPECT_EQ(e.kind(), VantrelError::Kind::unsupported);
    }
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"audio.wav"});
}

TEST(AudioExtractor, StreamHandsOnTheSoundSamplesWouldReturn) {
    const auto file = test::media("speech.mp4");
    const std::vector<float> whole = AudioExtractor::samples(file);
    std::vector<float> pieced;
    std::size_t pieces = 0;
    std::vector<double> reports;
    // stream returns the count of samples it delivered, which must match the single-call result.
    const std::size_t count = AudioExtractor::stream(
        file, AudioExtractor::sampleRate,
        [&](std::span<const float> piece) {
            ++pieces;
            pieced.insert(pieced.end(), piece.begin(), piece.end());
        },
        [&](double f) { reports.push_back(f); });
    EXPECT_EQ(count, whole.size());
    EXPECT_TRUE(pieced == whole);
    EXPECT_GT(pieces, 1u);
    EXPECT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));

    // The stop is requested before the call, so stream must throw OperationCancelled even with an
    // empty progress callback.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(AudioExtractor::stream(file, AudioExtractor::sampleRate, [](std::span<const float>) {}, {},
                                        stop.get_token()),
                 OperationCancelled);
    // A file with no audio makes stream throw VantrelError.
    EXPECT_THROW(AudioExtractor::stream(test::media("no-audio.mp4"), AudioExtractor::sampleRate,
                                        [](std::span<const float>) {}),
                 VantrelError);
}

} // namespace vantrel
