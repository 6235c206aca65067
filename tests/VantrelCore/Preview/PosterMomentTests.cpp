/*
 * Checks that posterFrameTime picks a moment whose frame shows the clip's picture rather than a
 * hook or full-frame B-roll, across five scenes.
 */
#include "Preview/PosterMoment.h"

#include "PreviewFixtures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::brollPiece;
using test::previewClip;
using test::sceneOf;

TEST(PosterMoment, ChoosesAMomentThatShowsTheClip) {
    Style hooked = test::bareStyle();
    hooked.hook.enabled = true;
    hooked.hook.duration = 2;

    Clip covered = previewClip(0, 10);
    covered.broll = {brollPiece("b1", 0, 5, "b.mp4")};              // full-frame B-roll for 5 s
    Clip pip = covered;
    pip.broll = {brollPiece("b1", 0, 5, "b.mp4", 0, BRoll::Mode::pip)};
    Clip empty = previewClip(2, 2);
    Clip shortClip = previewClip(0, 2);
    shortClip.broll = {brollPiece("b1", 0, 2, "b.mp4")};

    struct Case {
        const char* name;
        Clip clip;
        Style style;
        double time;
    } cases[] = {
        {"hook on screen", previewClip(0, 30), hooked, 0.9},
        {"under full-frame B-roll", covered, test::bareStyle(), 5.9},
        {"picture in picture shows the speaker", pip, test::bareStyle(), 0.9},
        {"no usable moment", shortClip, test::bareStyle(), 0.6},
        {"nothing kept", empty, test::bareStyle(), 0.9},
    };
    // With a 2 s hook the pick is 0.9. Full-frame B-roll over 0–5 moves it to 5.9, while
    // picture-in-picture B-roll does not, so that case stays at 0.9. A 2 s clip fully covered
    // falls back to 0.6, and a clip keeping nothing gives 0.9.
    for (const Case& c : cases)
        EXPECT_NEAR(PosterMoment::posterFrameTime(*sceneOf(c.clip, c.style)), c.time, 1e-9) << c.name;
}

} // namespace
} // namespace vantrel
