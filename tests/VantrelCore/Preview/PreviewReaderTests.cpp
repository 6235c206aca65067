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

} // namespace
} // namespace vantrel
