// The frame sampler and the passes on generated video.

#include "Analysis/AnalysisPipeline.h"
#include "Analysis/FrameSampler.h"
#include "Media/MediaError.h"
#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace vantrel;

namespace {

std::vector<AnalysisFrame> framesOf(const std::string& name, TimeSpan span, double fps = 10) {
    std::vector<AnalysisFrame> frames;
    FrameSampler::sample(test::media(name), span, fps, [&](AnalysisFrame&& f) { frames.push_back(std::move(f)); });
    return frames;
}

// The real screen test without face detection, which the cut and screen checks don't need.
class NoFaces : public FaceAnalyzer {
public:
    std::vector<FaceSample> faces(const AnalysisFrame&) const override { return {}; }
};

bool haveFaceMedia() {
    return std::filesystem::exists(test::media("face-pan.mp4"));
}

} // namespace

TEST(FrameSampler, DeliversTheFirstFrameAtOrAfterEachStep) {
    const auto frames = framesOf("video-30.mp4", {0, 3});
    ASSERT_EQ(frames.size(), 30u);
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i].t, i * 0.1, 0.002) << i;
    EXPECT_EQ(frames[0].luma.cols, 640);
    EXPECT_EQ(frames[0].luma.rows, 360);
    EXPECT_EQ(frames[0].colour.type(), CV_8UC3);

    const auto fromMiddle = framesOf("video-30.mp4", {1.0, 1.35});
    ASSERT_EQ(fromMiddle.size(), 4u);
    EXPECT_NEAR(fromMiddle[0].t, 1.0, 0.002);

    const auto beforeZero = framesOf("video-30.mp4", {-0.5, 0.2});
    ASSERT_FALSE(beforeZero.empty());
    EXPECT_EQ(beforeZero[0].t, 0);

    // A source with fewer frames per second than asked has every frame once.
    EXPECT_EQ(framesOf("shots.mp4", {0, 1}, 30).size(), 10u);
}

TEST(FrameSampler, ExpandsLumaToFullRange) {
    const auto frames = framesOf("shots.mp4", {0, 0.05});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].luma.at<std::uint8_t>(10, 10), 0);      // black background
    EXPECT_GE(frames[0].luma.at<std::uint8_t>(160, 100), 250);  // the white square
}

TEST(FrameSampler, TurnsRotatedVideoToItsDisplayedShape) {
    const MediaInfo info = MediaProbe::probe(test::media("rotated.mp4"));
    const auto frames = framesOf("rotated.mp4", {0, 0.05});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].luma.cols, info.width);
    EXPECT_EQ(frames[0].luma.rows, info.height);
    EXPECT_EQ(frames[0].colour.cols * info.height, frames[0].colour.rows * info.width);
}

TEST(FrameSampler, Failures) {
    try {
        framesOf("audio-only.m4a", {0, 1});
        FAIL() << "no error";
    } catch (const VantrelError& e) {
        EXPECT_EQ(e.kind(), VantrelError::Kind::noVideoTrack);
        EXPECT_STREQ(e.what(), "audio-only.m4a has no video track.");
    }
    EXPECT_ANY_THROW(framesOf("not-media.mp4", {0, 1}));

    std::stop_source stop;
    int delivered = 0;
    EXPECT_THROW(FrameSampler::sample(test::media("video-30.mp4"), {0, 3}, 10,
                                      [&](AnalysisFrame&&) {
                                          if (++delivered == 2)
                                              stop.request_stop();
                                      },
                                      stop.get_token()),
                 OperationCancelled);
    EXPECT_EQ(delivered, 2);
}

TEST(SpanPass, FindsTheCutsAndTheScreen) {
    AnalysisPipeline pipeline;
    pipeline.analyzer = std::make_shared<NoFaces>();
    std::vector<double> fractions;
    const auto result =
        pipeline.analyseSpan(test::media("shots.mp4"), {0, 6}, {}, [&](double f) { fractions.push_back(f); });
    ASSERT_EQ(result.samples.size(), 60u);
    for (const VisualSample& s : result.samples) {
        const bool atCut = std::abs(s.t - 2.0) < 0.01 || std::abs(s.t - 4.0) < 0.01;
        EXPECT_EQ(s.cut, atCut) << s.t;
        EXPECT_EQ(s.screen, s.t >= 1.99 && s.t < 3.99) << s.t;
        EXPECT_TRUE(s.faces.empty()) << s.t;
        EXPECT_EQ(s.t, std::round(s.t * 1000) / 1000);
    }
    ASSERT_EQ(fractions.size(), 60u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_LE(fractions.back(), 1.0);

    // The black bar beside the slide is dark in most sampled frames: the content
    // ends where it begins. (Limited-range black would read as lit everywhere.)
    const NormRect bounds = result.content.bounds();
    EXPECT_EQ(bounds.x, 0);
    EXPECT_NEAR(bounds.w, 135.0 / 160, 1e-9);
    EXPECT_EQ(bounds.h, 1);
}

TEST(FaceAnalyzer, FindsFacesWhosePrintsTellPersonsApart) {
    if (!haveFaceMedia())
        GTEST_SKIP() << "the portrait videos were not made";
    const FaceAnalyzer analyzer;
    const auto frames = framesOf("two-faces.mp4", {0, 2}, 1);
    ASSERT_EQ(frames.size(), 2u);
    std::vector<FeaturePrint> left, right;
    for (const AnalysisFrame& frame : frames) {
        const auto faces = analyzer.faces(frame);
        ASSERT_EQ(faces.size(), 2u) << frame.t;
        for (const FaceSample& f : faces) {
            // Each portrait is 300 px of the 360 px frame; its face is about a sixth of it.
            EXPECT_NEAR(f.box.h, 0.16, 0.04);
            EXPECT_NEAR(f.box.y, 0.19, 0.04);
            EXPECT_EQ(f.track, -1);
            EXPECT_GT(f.mouth, 0); // the portrait smiles with an open mouth
            const auto print = analyzer.print(f.box, frame);
            ASSERT_TRUE(print);
            (f.box.midX() < 0.5 ? left : right).push_back(*print);
        }
        EXPECT_FALSE(analyzer.looksLikeScreen(frame, faces));
    }
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    const double limit = AnalysisPipeline::defaultSamePersonDistance;
    EXPECT_LT(FaceAnalyzer::distance(left[0], left[1]), limit);
    EXPECT_LT(FaceAnalyzer::distance(right[0], right[1]), limit);
    EXPECT_GT(FaceAnalyzer::distance(left[0], right[1]), limit);
    EXPECT_GT(FaceAnalyzer::distance(right[0], left[1]), limit);
}
