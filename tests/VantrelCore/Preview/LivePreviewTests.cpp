#include "Preview/LivePreview.h"

#include "Media/VantrelError.h"
#include "Render/CensorSpans.h"

#include "PreviewFixtures.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::bareStyle;
using test::brollPiece;
using test::previewClip;
using test::sceneOf;

LivePreview::Item itemFor(const Clip& clip, const fs::path& source = test::media("frame-index.mp4"),
                          std::optional<fs::path> folder = std::nullopt, const MediaRoots& roots = {}) {
    auto box = std::make_shared<PreviewSceneBox>(sceneOf(clip), true);
    return LivePreview::composition(source, box, folder, {}, roots);
}

TEST(LivePreviewTimeline, LaysTheKeptSpansEndToEnd) {
    Clip clip = previewClip(2, 10);
    clip.removed = {{5, 8}};
    const auto item = itemFor(clip, test::media("long-index.mp4"));
    const PreviewTimeline& timeline = *item.timeline;
    EXPECT_DOUBLE_EQ(timeline.duration, 5);
    EXPECT_DOUBLE_EQ(timeline.cuts.sourceTime(0), 2);
    EXPECT_DOUBLE_EQ(timeline.cuts.sourceTime(3), 8);
    EXPECT_EQ(timeline.frameRate, 10);
    EXPECT_EQ(timeline.sourceWidth, 160);
    EXPECT_FALSE(timeline.hasAudio);
}

TEST(LivePreviewTimeline, AClipThatKeepsNothingHasNoLength) {
    EXPECT_EQ(itemFor(previewClip(2, 2)).timeline->duration, 0);
}

TEST(LivePreviewTimeline, FrameRateIsTheSourceRateRounded) {
    const std::pair<double, int> cases[] = {{29.97, 30}, {23.976, 24}, {2.5, 3}, {60, 60}, {1, 30}, {0, 30}, {-5, 30}};
    for (auto [fps, rate] : cases) EXPECT_EQ(LivePreview::frameRate(fps), rate) << fps;
}

TEST(LivePreviewTimeline, BRollShowsForWhatItsFootageHasLeft) {
    struct Case {
        double footage, offset, start, end, usable;
    } cases[] = {
        {2.5, 1, 3, 6, 1.5},    // the footage runs out first
        {10, 1, 3, 6, 3},       // the span ends first
        {1.04, 1, 3, 6, 0},     // 0.04 s is too short
        {1.05, 1, 3, 6, 0},     // so is exactly 0.05 s
        {0.5, 1, 3, 6, 0},      // the offset is past the footage
        {10, 0, 6, 3, 0},       // a span that ends before it starts
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LivePreview::usableLength(c.footage, c.offset, {c.start, c.end}), c.usable, 1e-9)
            << c.footage << " " << c.offset;
}

TEST(LivePreviewTimeline, UsableBRollPiecesGetATrackAndTheRestAreLeftOut) {
    test::TemporaryFolder folder;
    fs::create_directories(folder / "broll");
    fs::copy_file(test::media("late-audio.mp4"), folder / "broll" / "gray.mp4"); // 3 s
    fs::copy_file(test::media("frame-index.mp4"), folder / "source.mp4");
    test::TemporaryFolder elsewhere;
    fs::copy_file(test::media("late-audio.mp4"), elsewhere / "outside.mp4");

    Clip clip = previewClip(0, 4);
    clip.broll = {
        brollPiece("b1", 1, 2, "broll/gray.mp4", 0.5),       // relative to the episode folder
        brollPiece("b2", 2, 3, "broll/missing.mp4"),         // no file: left out
        brollPiece("b3", 0, 1, "broll/gray.mp4", 2.97),      // 0.03 s left: too short
        brollPiece("b4", 3, 4, "broll/gray.mp4"),            // first of two with one id
        brollPiece("b4", 3.5, 4, "broll/gray.mp4", 1),       // the later one holds the id
    };
    clip.broll.push_back(brollPiece("b5", 2, 3, ""));        // no file at all
    clip.broll.push_back(brollPiece("b6", 2, 3, (elsewhere / "outside.mp4").string()));

    const auto item = itemFor(clip, folder / "source.mp4", folder.path(), {});
    const PreviewTimeline& timeline = *item.timeline;
    ASSERT_EQ(timeline.broll.size(), 3u); // b1 and both b4
    ASSERT_NE(timeline.track("b1"), nullptr);
    EXPECT_EQ(timeline.track("b1")->at, 1);
    EXPECT_EQ(timeline.track("b1")->offset, 0.5);
    EXPECT_NEAR(timeline.track("b1")->length, 1, 1e-9);
    EXPECT_EQ(timeline.track("b2"), nullptr);
    EXPECT_EQ(timeline.track("b3"), nullptr);
    EXPECT_EQ(timeline.track("b4")->at, 3.5);
    EXPECT_EQ(timeline.track("b5"), nullptr);
    EXPECT_EQ(timeline.track("b6"), nullptr) << "footage outside the episode folder and the allowed roots";

    // Allowed once its folder is one of the roots; with no folder given,
    // relative paths start at the source's folder.
    const auto allowed = itemFor(clip, folder / "source.mp4", std::nullopt, {elsewhere.path()});
    EXPECT_NE(allowed.timeline->track("b6"), nullptr);
    EXPECT_NE(allowed.timeline->track("b1"), nullptr);
}

TEST(LivePreviewTimeline, ASourceWithoutPictureIsRefused) {
    try {
        itemFor(previewClip(0, 1), test::media("audio-only.m4a"));
        FAIL() << "no error";
    } catch (const VantrelError& error) {
        EXPECT_STREQ(error.what(), "The source has no video.");
    }
}

// The censored words are muted where the render bleeps them: found in the
// spoken words, not in the captions' masked text, and mapped through the cuts.
TEST(LivePreviewMutes, FollowTheSpokenWordsThroughTheCuts) {
    Transcript transcript;
    transcript.duration = 4;
    transcript.words = {{"Well", 0.2, 0.4, "S1", 0.9, false},    {"damn,", 1.0, 1.3, "S1", 0.9, false},
                        {"\"Damn!\"", 2.0, 2.3, "S1", 0.9, false}, {"damnation", 2.5, 2.9, "S1", 0.9, false},
                        {"dang", 3.1, 3.4, "S1", 0.9, false}};
    transcript.speakers = {{"S1", "Ana", 1}};
    Style style;
    style.cleanup.censorWords = {"DAMN", "dang"};
    Clip clip = previewClip(0, 4);
    clip.removed = {{0.5, 0.9}};
    clip.fixes = {{3.1, 3.4, "darn"}}; // the fixed word is what was said

    auto box = std::make_shared<PreviewSceneBox>(sceneOf(clip, style, transcript), true);
    const auto item = LivePreview::composition(test::media("frame-index.mp4"), box, std::nullopt,
                                               clipWords(clip, transcript));
    const auto spans = LivePreview::muteSpans(item);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_NEAR(spans[0].start, 0.6, 1e-9);
    EXPECT_NEAR(spans[0].end, 0.9, 1e-9);
    EXPECT_NEAR(spans[1].start, 1.6, 1e-9);
    EXPECT_NEAR(spans[1].end, 1.9, 1e-9);

    // The captions show the words masked, so matching on them would find nothing.
    bool masked = false;
    for (const auto& page : box->scene()->pages())
        for (const auto& word : page.words) masked = masked || word.text.find('*') != std::string::npos;
    EXPECT_TRUE(masked);

    // A swapped-in style without censor words mutes nothing.
    box->setScene(sceneOf(clip, bareStyle(), transcript));
    EXPECT_TRUE(LivePreview::muteSpans(item).empty());
}

TEST(LivePreviewPoster, ShowsTheFrameAtTheTimeFittedIntoTheSize) {
    Clip clip = previewClip(1, 3);
    clip.removed = {{1.5, 2}};
    const auto item = itemFor(clip);
    // Output 0.8 s is source 2.3 s: frame 69.
    const cv::Mat still = LivePreview::poster(item, 0.8, 1000, 1000);
    EXPECT_EQ(still.cols, 270);
    EXPECT_EQ(still.rows, 480);
    EXPECT_EQ(test::frameIndexOf(still), 69);

    const cv::Mat small = LivePreview::poster(item, 0.8, 40, 40);
    EXPECT_EQ(small.rows, 40);
    EXPECT_EQ(small.cols, 23);
}

TEST(LivePreviewPoster, APlainItemShowsTheFileAsItIs) {
    const auto item = LivePreview::plain(test::media("frame-index.mp4"));
    EXPECT_NEAR(item.timeline->duration, 4, 0.05);
    const cv::Mat still = LivePreview::poster(item, 2, 2000, 2000);
    EXPECT_EQ(still.cols, 320);
    EXPECT_EQ(test::frameIndexOf(still), 60);
}

} // namespace
} // namespace vantrel
