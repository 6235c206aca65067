// A reader moved onto another timeline of the same source shows what a
// reader opened on that timeline shows, whichever way the moment moved.

#include "Preview/PreviewReader.h"

#include "PreviewFixtures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

LivePreview::Item readerItem(const Clip& clip) {
    auto box = std::make_shared<PreviewSceneBox>(test::sceneOf(clip), true);
    return LivePreview::composition(test::media("frame-index.mp4"), box, std::nullopt);
}

int shownIndex(PreviewReader& reader, double t) {
    const auto frames = reader.at(t, std::nullopt);
    return frames ? test::frameIndexOf(frames->source.image(DecodedFrame::Format::bgr)) : -1;
}

TEST(PreviewReader, ARetargetedReaderShowsTheNewTimelinesFrames) {
    const auto first = readerItem(test::previewClip(1, 3));
    PreviewReader reader(first.timeline, 0.5);
    EXPECT_EQ(shownIndex(reader, 0.5), 45);

    // Forward (source 2.5 s), then back (source 0.7 s), then across a cut.
    const struct {
        double start, end;
        std::vector<TimeSpan> removed;
        double at;
        int frame;
    } cases[] = {
        {2, 3.5, {}, 0.5, 75},
        {0.2, 1, {}, 0.5, 21},
        {1, 3, {{1.5, 2}}, 0.8, 69},
    };
    for (const auto& c : cases) {
        Clip clip = test::previewClip(c.start, c.end);
        clip.removed = c.removed;
        const auto item = readerItem(clip);
        reader.retarget(item.timeline, c.at);
        EXPECT_EQ(shownIndex(reader, c.at), c.frame) << c.start;
        PreviewReader fresh(item.timeline, c.at);
        EXPECT_EQ(shownIndex(fresh, c.at), c.frame) << c.start;
    }
}

TEST(PreviewReader, ASeekShowsTheFrameShowingThenWhereverItLands) {
    // The source has a key frame every 16 frames and B-frames that nothing
    // refers to, which a seek passes over undecoded up to the asked frame.
    // Every frame is asked for at its own time and at times inside it, up to
    // just before the next one (each still shows it: the frame on screen
    // then, not the nearest), once in descending order
    // (each seek goes back to a key frame) and once hopping about (some
    // decode on from where the last one stopped), on one reader and on a
    // reader opened there.
    const auto item = readerItem(test::previewClip(0, 4));
    const double frame = 1 / 30.0;
    const double offsets[] = {0, 0.49 * frame, 0.51 * frame, 0.95 * frame};
    std::vector<int> descending;
    for (int i = 119; i >= 0; --i) descending.push_back(i);
    std::vector<int> hopping;
    for (int k = 0; k < 120; ++k) hopping.push_back(k * 37 % 120);

    PreviewReader kept(item.timeline, 2);
    for (const std::vector<int>* order : {&descending, &hopping}) {
        for (int i : *order) {
            for (double offset : offsets) {
                const double t = std::max(0.0, i * frame + offset);
                kept.seek(t);
                ASSERT_EQ(shownIndex(kept, t), i) << "seek to " << t;
            }
        }
    }
    for (int i : {0, 15, 16, 17, 31, 32, 63, 64, 119}) {
        for (double offset : offsets) {
            const double t = std::max(0.0, i * frame + offset);
            PreviewReader fresh(item.timeline, t);
            EXPECT_EQ(shownIndex(fresh, t), i) << "opened at " << t;
        }
    }
    // Just before a frame's time the one before it still shows; after a
    // seek, playing on reads each later frame in turn.
    kept.seek(40.9 * frame);
    EXPECT_EQ(shownIndex(kept, 40.9 * frame), 40);
    for (int i = 41; i < 50; ++i) EXPECT_EQ(shownIndex(kept, i * frame), i);
}

} // namespace
} // namespace vantrel
