/*
 * Checks PreviewSceneBox, which holds the current ClipScene and the compositor that draws it over
 * source frames. Swapping the scene keeps the compositor unless the source size changes, and
 * scenes already handed out stay usable. Hidden overlays are not drawn, yet overlayFrames still
 * reports them.
 */
#include "Preview/PreviewSceneBox.h"

#include "Media/SequentialFrames.h"

#include "PreviewFixtures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::bareStyle;
using test::previewClip;
using test::sceneOf;

// Decodes the frame-index frame at the given time. The result is dereferenced unchecked, so at
// must fall inside the file.
DecodedFrame sourceFrame(double at) {
    SequentialFrames frames(test::media("frame-index.mp4"), at, at + 1);
    return *frames.frame(at, 0.01);
}

Transcript spoken() {
    Transcript transcript;
    transcript.duration = 4;
    transcript.words = {{"Hello", 0.6, 0.9, "S1", 0.9, false}, {"there", 1.0, 1.3, "S1", 0.9, false}};
    transcript.speakers = {{"S1", "Ana", 1}};
    return transcript;
}

TEST(PreviewSceneBox, KeepsItsCompositorUnlessASwappedSceneChangesASize) {
    const Clip clip = previewClip(0.5, 2);
    PreviewSceneBox box(sceneOf(clip), true);
    const auto first = box.compositor();

    Style other = bareStyle();
    other.hook.enabled = true;
    box.setScene(sceneOf(clip, other));
    EXPECT_EQ(box.compositor(), first);
    EXPECT_EQ(box.scene()->style(), other);

    // Only the height change to 181 yields a new compositor with that source size. generation
    // reads 2 after these two swaps.
    box.setScene(sceneOf(clip, other, {}, 320, 181));
    EXPECT_NE(box.compositor(), first);
    EXPECT_EQ(box.compositor()->sourceSize().height, 181);
    EXPECT_EQ(box.generation(), 2u);
}

TEST(PreviewSceneBox, AnEarlierSceneStaysValidAfterASwap) {
    PreviewSceneBox box(sceneOf(previewClip(0.5, 2)), true);
    // held shares ownership of the earlier scene, so its clip stays readable after the box moves
    // on.
    const auto held = box.scene();
    box.setScene(sceneOf(previewClip(1, 3)));
    EXPECT_EQ(held->clip().start, 0.5);
    EXPECT_EQ(box.scene()->clip().start, 1);
}

TEST(PreviewSceneBox, HiddenOverlaysAreNotDrawnButTheirPlacesAreStillKnown) {
    Style captioned = bareStyle();
    captioned.captions.enabled = true;
    const Clip clip = previewClip(0.5, 2);
    const auto scene = std::make_shared<const ClipScene>(clip, captioned, spoken(), nullptr, 320, 180, 0.25);
    PreviewSceneBox shown(scene, true);
    PreviewSceneBox hidden(scene, false);
    PreviewSceneBox bare(sceneOf(clip), true);

    const DecodedFrame source = sourceFrame(0.7);
    ComposedFrame withCaptions, withoutCaptions, plain;
    // Output 0.2 of a clip starting at 0.5 is source 0.7, inside "Hello" (0.6–0.9), so the
    // captions have a word to draw.
    shown.compose(source, 0.2, nullptr, withCaptions);
    hidden.compose(source, 0.2, nullptr, withoutCaptions);
    bare.compose(source, 0.2, nullptr, plain);

    const cv::Mat a = withCaptions.bgra(), b = withoutCaptions.bgra(), c = plain.bgra();
    EXPECT_GT(cv::norm(a, b, cv::NORM_L1), 0) << "the captions are drawn where overlays show";
    EXPECT_EQ(cv::norm(b, c, cv::NORM_L1), 0) << "nothing over the picture where they are hidden";

    const auto frames = hidden.overlayFrames(0.2);
    const auto captions = std::find_if(frames.begin(), frames.end(),
                                       [](const OverlayFrame& f) { return f.kind == OverlayKind::captions; });
    ASSERT_NE(captions, frames.end());
    // The hidden box still lists the captions as visible in overlayFrames, so their place is known
    // even though compose drew nothing.
    EXPECT_TRUE(captions->visible);
}

} // namespace
} // namespace vantrel
