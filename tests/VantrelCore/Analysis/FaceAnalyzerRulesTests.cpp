/*
 * Checks FaceAnalyzer's rules that work without a detector, and how feature prints are compared
 * and stored. Static functions are tested with hand-made lip points, face boxes and text boxes.
 * looksLikeScreen runs on a rendered text page and on blurred noise. Prints are measured by
 * distance, archived and unarchived, and packed and unpacked bit for bit. A last test needs the
 * installed landmark model and a clear error when it is absent.
 */
#include "Analysis/FaceAnalyzer.h"
#include "Analysis/PackedPrint.h"
#include "Media/VantrelError.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace vantrel;

TEST(FaceAnalyzerRules, MouthOpeningIsInnerHeightOverOuterWidth) {
    const std::vector<LipPoint> outer{{0.3, 0.2}, {0.7, 0.2}, {0.5, 0.3}, {0.5, 0.1}};
    const std::vector<LipPoint> inner{{0.4, 0.2}, {0.6, 0.2}, {0.5, 0.25}, {0.5, 0.15}};
    // Outer corners at x 0.3 and 0.7 give width 0.4; inner top and bottom at 0.15 and 0.25 give
    // height 0.1; 0.1 / 0.4 = 0.25. Fewer than four points on either side gives 0.
    EXPECT_NEAR(FaceAnalyzer::mouthOpening(inner, outer), 0.1 / 0.4, 1e-12);
    EXPECT_EQ(FaceAnalyzer::mouthOpening({}, outer), 0);
    EXPECT_EQ(FaceAnalyzer::mouthOpening({inner.begin(), inner.begin() + 3}, outer), 0);
    EXPECT_EQ(FaceAnalyzer::mouthOpening(inner, {outer.begin(), outer.begin() + 3}), 0);
    const std::vector<LipPoint> upright{{0.5, 0.1}, {0.5, 0.2}, {0.5, 0.3}, {0.5, 0.4}};
    // Outer corners with the same x make zero width, which gives 0.
    EXPECT_EQ(FaceAnalyzer::mouthOpening(inner, upright), 0);
}

TEST(FaceAnalyzerRules, PrintRegionReachesHeadAndShoulders) {
    const auto region = FaceAnalyzer::printRegion({0.4, 0.3, 0.1, 0.1});
    ASSERT_TRUE(region);
    // From the box {0.4, 0.3, 0.1, 0.1}: x = 0.4 − 0.6w, width 2.2w, y = 0.3 − 0.4h, height 2.4h.
    // The region thus runs from 0.4h above the face to one face height below it.
    EXPECT_NEAR(region->x, 0.34, 1e-12);
    EXPECT_NEAR(region->y, 0.26, 1e-12);
    EXPECT_NEAR(region->w, 0.22, 1e-12);
    EXPECT_NEAR(region->h, 0.24, 1e-12);

    const auto atEdge = FaceAnalyzer::printRegion({0.0, 0.5, 0.1, 0.1});
    ASSERT_TRUE(atEdge);
    // 0 − 0.06 is clamped to 0, and the width shrinks so the right edge stays where it was.
    EXPECT_EQ(atEdge->x, 0);
    EXPECT_NEAR(atEdge->w, 0.16, 1e-12); // x + 1.6 w

    EXPECT_FALSE(FaceAnalyzer::printRegion({0.5, 0.5, 0.009, 0.2}));  // 2.2 × 0.009 ≤ 0.02
    EXPECT_FALSE(FaceAnalyzer::printRegion({1.05, 0.5, 0.1, 0.1}));   // clamped to 0.01 wide
}

TEST(FaceAnalyzerRules, ScreenNeedsManyTextBoxesCoveringEnough) {
    // count boxes of full height whose widths add up to total, so total is the area they cover
    // together.
    const auto boxes = [](int count, double total) {
        return std::vector<NormRect>(static_cast<std::size_t>(count), NormRect{0, 0, total / count, 1});
    };
    // Eight boxes covering 0.07 are a screen. Seven are too few, and twenty covering 0.05 are too
    // little area.
    EXPECT_TRUE(FaceAnalyzer::screenFromText(boxes(8, 0.07)));
    EXPECT_FALSE(FaceAnalyzer::screenFromText(boxes(7, 0.07)));
    EXPECT_FALSE(FaceAnalyzer::screenFromText(boxes(20, 0.05)));
    EXPECT_FALSE(FaceAnalyzer::screenFromText({}));

    // A tall face rules out a screen before any text is looked for.
    const FaceAnalyzer analyzer;
    cv::Mat page(360, 640, CV_8UC1, cv::Scalar(255));
    for (int i = 0; i < 12; ++i)
        cv::putText(page, "A line of text on a slide, again and again", {20, 25 + i * 27}, cv::FONT_HERSHEY_SIMPLEX,
                    0.6, cv::Scalar(0), 1, cv::LINE_AA);
    const AnalysisFrame frame{0, page, {}};
    EXPECT_GE(FaceAnalyzer::textRectangles(page).size(), 8u);
    EXPECT_TRUE(analyzer.looksLikeScreen(frame, {}));
    // A face 0.28 high still allows a screen; one 0.3 high rules it out.
    EXPECT_TRUE(analyzer.looksLikeScreen(frame, {FaceSample{{0.1, 0.1, 0.2, 0.28}, 0, -1, {}}}));
    EXPECT_FALSE(analyzer.looksLikeScreen(frame, {FaceSample{{0.1, 0.1, 0.2, 0.3}, 0, -1, {}}}));

    cv::Mat noise(360, 640, CV_8UC1);
    cv::randu(noise, 0, 255);
    cv::GaussianBlur(noise, noise, {9, 9}, 3);
    EXPECT_FALSE(analyzer.looksLikeScreen(AnalysisFrame{0, noise, {}}, {}));
}

TEST(FeaturePrints, DistanceAndStoredForm) {
    const FeaturePrint a{{0.5f, -1.25f, 3}};
    const FeaturePrint b{{0.5f, 1.75f, -1}};
    // The differences are 0, −3 and 4, so the Euclidean distance is 5.
    EXPECT_DOUBLE_EQ(FaceAnalyzer::distance(a, b), 5);
    // Prints of different lengths, empty prints and prints holding a non-finite value are all
    // infinitely far apart.
    EXPECT_TRUE(std::isinf(FaceAnalyzer::distance(a, FeaturePrint{{1, 2}})));
    EXPECT_TRUE(std::isinf(FaceAnalyzer::distance(FeaturePrint{}, FeaturePrint{})));
    EXPECT_TRUE(std::isinf(FaceAnalyzer::distance(FeaturePrint{{INFINITY}}, FeaturePrint{{0}})));

    const Bytes stored = FaceAnalyzer::archive(a);
    // Eight bytes ahead of four bytes for each of the three floats.
    EXPECT_EQ(stored.size(), 8u + 12u);
    EXPECT_EQ(FaceAnalyzer::unarchive(stored), a);
    Bytes truncated(stored.begin(), stored.end() - 1);
    Bytes foreign = stored;
    foreign[0] = 'X';
    // A form cut by one byte, one with its first byte changed, no bytes, and an eight-byte form
    // with nothing after it are all refused.
    for (const Bytes& bad : {truncated, foreign, Bytes{}, Bytes{'V', 'F', 'P', '1', 0, 0, 0, 0}})
        EXPECT_FALSE(FaceAnalyzer::unarchive(bad));
}

TEST(FeaturePrints, DescribeSeparatesColoursAndStaysNearForTheSamePicture) {
    cv::Mat red(120, 160, CV_8UC3, cv::Scalar(40, 40, 200));
    cv::Mat green(120, 160, CV_8UC3, cv::Scalar(40, 200, 40));
    cv::Mat redShifted = red.clone();
    cv::rectangle(redShifted, {0, 0, 10, 10}, cv::Scalar(40, 40, 190), cv::FILLED);
    const NormRect all{0, 0, 1, 1};
    const FeaturePrint r = FaceAnalyzer::describe(red, all);
    // A 10 × 10 patch changed by 10 levels keeps the print within 0.1. Red against green lands
    // above 0.4 and at most 1, allowing for float slack.
    EXPECT_LT(FaceAnalyzer::distance(r, FaceAnalyzer::describe(redShifted, all)), 0.1);
    const double apart = FaceAnalyzer::distance(r, FaceAnalyzer::describe(green, all));
    EXPECT_GT(apart, 0.4);
    EXPECT_LE(apart, 1.0 + 1e-6);
}

// Prints wait packed for the persons: any value changed on the way would
// name a face after someone else.
TEST(FeaturePrints, PackedPrintsComeBackBitForBit) {
    // Compares bit patterns, since NaN never equals itself as a float and −0.0 equals 0.0; only
    // bit equality shows each value came back unchanged.
    const auto bits = [](const FeaturePrint& print) {
        std::vector<std::uint32_t> out;
        for (float v : print.values)
            out.push_back(std::bit_cast<std::uint32_t>(v));
        return out;
    };
    std::vector<float> acrossWords(130, 0.0f);
    for (std::size_t i : {0u, 63u, 64u, 65u, 127u, 128u, 129u})
        acrossWords[i] = static_cast<float>(i) + 0.5f;
    const cv::Mat face(120, 160, CV_8UC3, cv::Scalar(40, 90, 200));
    const std::vector<FeaturePrint> prints{
        FeaturePrint{},
        FeaturePrint{{0.0f, 0.0f, 0.0f}},
        FeaturePrint{{-0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY,
                      std::numeric_limits<float>::denorm_min(), 1e-30f, -2.5f}},
        FeaturePrint{acrossWords},
        FaceAnalyzer::describe(face, NormRect{0, 0, 1, 1}),
    };
    for (const FeaturePrint& print : prints) {
        const FeaturePrint back = PackedPrint(print).unpack();
        EXPECT_EQ(bits(back), bits(print)) << print.values.size() << " values";
    }
}

// Without its landmark model every mouth would read as shut and every person as
// silent: a missing model is an error at once, not zero mouth values later.
TEST(FaceAnalyzerRules, AMissingLandmarkModelIsAClearError) {
    EXPECT_TRUE(std::filesystem::is_regular_file(FaceAnalyzer::defaultLandmarkModel()));
    try {
        // Construction itself must throw an unsupported VantrelError whose message names the path.
        FaceAnalyzer analyzer("/nonexistent/shape_predictor_68_face_landmarks.dat");
        FAIL() << "no error";
    } catch (const VantrelError& e) {
        EXPECT_EQ(e.kind(), VantrelError::Kind::unsupported);
        EXPECT_STREQ(e.what(), "The face landmark model is missing: "
                               "/nonexistent/shape_predictor_68_face_landmarks.dat. Install libdlib-data.");
    }
}
