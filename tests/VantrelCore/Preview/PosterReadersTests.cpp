/*
 * Checks PosterReaders, which keeps a decoder open across poster requests. Every poster it draws
 * must equal LivePreview::poster pixel for pixel. A source replaced under the same path must be
 * opened again, and a failed read must not stop later posters; opened() counts the decoders it has
 * opened.
 */
#include "Preview/PosterReaders.h"

#include "PreviewFixtures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::previewClip;
using test::sceneOf;

// Overlays are shown and no episode folder is given.
LivePreview::Item boxedItem(const Clip& clip, const fs::path& source) {
    return LivePreview::composition(source, std::make_shared<PreviewSceneBox>(sceneOf(clip), true), std::nullopt);
}

TEST(PosterReaders, AKeptReaderDrawsTheSamePostersAsAFreshOne) {
    // In this order the kept reader goes forward inside a key-frame interval
    // (frame-index has one every 30 frames), back, forward across intervals,
    // onto a key frame and onto the last frame before one, over other clips
    // of the same source.
    struct Case {
        double start, end, at;
        int frame;
    };
    // At 30 fps, clip 1–3 at output 0.8 is source 1.8, frame 54. Clip 0–4 at 1.97 is frame 59, the
    // last before the key frame at 60.
    const Case cases[] = {
        {1, 3, 0.8, 54}, {1, 3, 0.9, 57}, {1, 3, 0.2, 36},  {0, 4, 3.5, 105},
        {2, 4, 0.0, 60}, {0, 4, 1.97, 59}, {0, 4, 1.0, 30}, {0, 4, 1.1, 33},
    };
    const fs::path source = test::media("frame-index.mp4");
    PosterReaders readers;
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "clip " << each.start << "-" << each.end << " at " << each.at);
        const auto item = boxedItem(previewClip(each.start, each.end), source);
        const cv::Mat kept = readers.poster(item, each.at, 270, 480);
        const cv::Mat fresh = LivePreview::poster(item, each.at, 270, 480);
        EXPECT_EQ(test::frameIndexOf(kept), each.frame);
        ASSERT_EQ(kept.size(), fresh.size());
        // A NORM_INF of zero means not a single pixel differs between the kept reader's poster and
        // the fresh one.
        EXPECT_EQ(cv::norm(kept, fresh, cv::NORM_INF), 0);
    }
    // All eight cases read the same source, so a single open must have served them all.
    EXPECT_EQ(readers.opened(), 1) << "one decoder served every poster";
}

TEST(PosterReaders, AFileReplacedInPlaceIsReadAnew) {
    test::TemporaryFolder folder;
    const fs::path source = folder / "source.mp4";
    fs::copy_file(test::media("frame-index.mp4"), source);
    PosterReaders readers;
    const auto before = readers.poster(LivePreview::plain(source), 2, 1000, 1000);
    EXPECT_EQ(test::frameIndexOf(before), 60);
    EXPECT_EQ(readers.probe(source).width, 320);

    // Replaced the way editors and downloads do: a new file renamed over the old.
    fs::copy_file(test::media("long-index.mp4"), folder / "next.mp4");
    // After the rename the path names a different file. The probe width changing from 320 to 160
    // shows the change was noticed, and opened() reaching 2 shows the file was opened anew rather
    // than read through the old decoder.
    fs::rename(folder / "next.mp4", source);
    EXPECT_EQ(readers.probe(source).width, 160);
    const auto item = LivePreview::plain(source);
    const cv::Mat after = readers.poster(item, 2, 1000, 1000);
    const cv::Mat fresh = LivePreview::poster(item, 2, 1000, 1000);
    ASSERT_EQ(after.size(), fresh.size());
    EXPECT_EQ(cv::norm(after, fresh, cv::NORM_INF), 0);
    EXPECT_EQ(readers.opened(), 2);
}

TEST(PosterReaders, AnUnreadableSourceFailsAndTheNextPosterStillDraws) {
    test::TemporaryFolder folder;
    const fs::path source = folder / "source.mp4";
    fs::copy_file(test::media("frame-index.mp4"), source);
    PosterReaders readers;
    const auto item = LivePreview::plain(source);
    EXPECT_EQ(test::frameIndexOf(readers.poster(item, 1, 1000, 1000)), 30);
    fs::remove(source);
    // With the file gone the poster throws. After the copy returns, time 3 gives frame 90, so the
    // failure left the readers able to open the source again.
    EXPECT_ANY_THROW(readers.poster(item, 1, 1000, 1000));
    fs::copy_file(test::media("frame-index.mp4"), source);
    EXPECT_EQ(test::frameIndexOf(readers.poster(item, 3, 1000, 1000)), 90);
}

} // namespace
} // namespace vantrel
