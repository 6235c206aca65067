/*
 * Tests ThumbnailMaker from the JSON form of candidates and specs, through sampling and picking
 * candidate times and scoring frames for sharpness, exposure, face shape and eye openness, to
 * writing candidate files and composing thumbnails in panel and full layouts. Most tests hand in a
 * FaceFinder lambda so the face is fixed, and one uses the default detector when its portrait
 * video exists. Panel choice is checked through tightenPanel, panel and screenPanels, the last fed
 * by content maps from a VisualAnalysis.
 */
#include "Analysis/FrameSampler.h"
#include "ImageChecks.h"
#include "Media/VantrelError.h"
#include "Model/VantrelJSON.h"
#include "Overlay/ThumbnailMaker.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace vantrel;
namespace Maker = vantrel::ThumbnailMaker;

namespace {

// A candidate without a face leaves out the key when encoded and decodes back equal; both null and
// an object decode.
TEST(ThumbnailDocuments, KeepTheirExactJsonForm) {
    const ThumbnailCandidate plain{12.345, 0.43, std::nullopt, "candidate-00012.345.jpg"};
    const std::string text = VantrelJSON::encode(plain);
    EXPECT_EQ(text.find("face"), std::string::npos);
    EXPECT_EQ(VantrelJSON::decode<ThumbnailCandidate>(text), plain);
    const auto withNull = VantrelJSON::decode<std::vector<ThumbnailCandidate>>(
        R"([{"time": 1, "score": 0.5, "face": null, "file": "a.jpg"}, {"time": 2, "score": 0.5, "face": {"x": 0.1, "y": 0.2, "w": 0.3, "h": 0.4}, "file": "b.jpg"}])");
    ASSERT_EQ(withNull.size(), 2u);
    EXPECT_EQ(withNull[0].face, std::nullopt);
    EXPECT_EQ(withNull[1].face, (NormRect{0.1, 0.2, 0.3, 0.4}));
    // The two candidates differ in time, face and file, and their hashes differ.
    EXPECT_NE(std::hash<ThumbnailCandidate>{}(withNull[0]), std::hash<ThumbnailCandidate>{}(withNull[1]));

    const ThumbnailSpec spec{41.5, "Big win", ThumbnailTemplate::full, Aspect::portrait, {"win"}};
    const std::string written = VantrelJSON::encode(spec);
    EXPECT_EQ(VantrelJSON::decode<ThumbnailSpec>(written), spec);
    // Encoded keys appear in alphabetical order, and portrait is written as "4:5".
    std::vector<std::size_t> at;
    for (const char* key : {"\"aspect\"", "\"highlight\"", "\"template\"", "\"time\"", "\"title\""})
        at.push_back(written.find(key));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_NE(written.find("\"4:5\""), std::string::npos);

    // highlight is required, template must be a known lowercase name, and aspect a known ratio;
    // each broken form throws.
    const std::string base = R"({"time": 1, "title": "T", "aspect": "16:9")";
    EXPECT_NO_THROW(VantrelJSON::decode<ThumbnailSpec>(base + R"(, "template": "full", "highlight": []})"));
    for (const std::string& broken : {base + R"(, "template": "full"})", base + R"(, "template": "Panel", "highlight": []})",
                                     std::string(R"({"time": 1, "title": "T", "aspect": "2:1", "template": "full", "highlight": []})")})
        EXPECT_THROW(VantrelJSON::decode<ThumbnailSpec>(broken), std::exception) << broken;
}

TEST(ThumbnailCandidates, SampleInsideTheSpanAndKeepTheBestFarApart) {
    // 60 samples split the span into 61 equal parts and skip both ends: the first at 100/61 and
    // the last at 6000/61.
    const auto times = Maker::sampleTimes({0, 100}, 60);
    ASSERT_EQ(times.size(), 60u);
    EXPECT_NEAR(times.front(), 100.0 / 61, 1e-9);
    EXPECT_NEAR(times.back(), 6000.0 / 61, 1e-9);
    // A reversed span gives its start time for every sample.
    EXPECT_EQ(Maker::sampleTimes({5, 2}, 3), (std::vector<double>{5, 5, 5}));
    // Names zero-pad the time to five integer digits with three decimals.
    EXPECT_EQ(Maker::candidateName(12.345), "candidate-00012.345.jpg");
    EXPECT_EQ(Maker::candidateName(0), "candidate-00000.000.jpg");

    auto sample = [](double time, double score) { return Maker::Sample{time, score, std::nullopt, {}}; };
    // The two best lie 3 s apart; with a 6.25 s gap the second is skipped for the next best far enough away.
    auto picked = Maker::pick({sample(10, 0.9), sample(13, 0.8), sample(15, 0.7), sample(17, 0.6), sample(40, 0.1)}, 100, 8);
    std::vector<double> pickedTimes;
    for (const auto& s : picked) pickedTimes.push_back(s.time);
    EXPECT_EQ(pickedTimes, (std::vector<double>{10, 17, 40}));
    // A count of 0 returns nothing.
    EXPECT_TRUE(Maker::pick({sample(1, 1)}, 100, 0).empty());
    EXPECT_EQ(Maker::pick({sample(5, 1), sample(5, 2), sample(5, 3)}, 0, 2).size(), 2u);  // no gap without a length
    // Equal scores keep their sampling order.
    picked = Maker::pick({sample(1, 0.5), sample(50, 0.5), sample(99, 0.5)}, 100, 2);
    EXPECT_EQ(picked[0].time, 1);
    EXPECT_EQ(picked[1].time, 50);
}

// Grey checkerboard of cell-sized squares alternating two values; with the defaults and even cell
// counts its mean is (60 + 190) / 2 = 125.
cv::Mat checkerboard(int width, int height, int cell, uchar dark = 60, uchar light = 190) {
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uchar v = ((x / cell + y / cell) % 2) ? light : dark;
            image.at<cv::Vec3b>(y, x) = {v, v, v};
        }
    return image;
}

TEST(ThumbnailCandidates, ScoreSharpnessExposureAndAWellFramedFace) {
    const cv::Mat sharp = checkerboard(512, 288, 4);
    // The checkerboard reads as sharp, and its brightness is its mean, 125 on the 0–255 scale.
    const auto [sharpness, brightness] = Maker::sharpnessAndBrightness(sharp);
    EXPECT_GT(sharpness, 0.5);
    EXPECT_NEAR(brightness, 125 / 255.0, 0.03);
    // A flat white frame has zero sharpness and full brightness.
    const auto flat = Maker::sharpnessAndBrightness(cv::Mat(288, 512, CV_8UC3, cv::Scalar(255, 255, 255)));
    EXPECT_EQ(flat.first, 0);
    EXPECT_NEAR(flat.second, 1, 1e-9);
    // A 2-pixel-high image gives 0 sharpness and 0.5 brightness, whatever its colour (here a
    // near-black 9).
    EXPECT_EQ(Maker::sharpnessAndBrightness(cv::Mat(2, 512, CV_8UC3, cv::Scalar(9, 9, 9))), (std::pair<double, double>{0, 0.5}));

    // Exposure falls linearly from 1 at mid-grey to 0 at 1/2.2 ≈ 0.455 away; at 125/255 ≈ 0.490 it
    // is about 0.978.
    const double exposure = std::max(0.0, 1 - 2.2 * std::abs(brightness - 0.5));
    // With no finder the score is a quarter of sharpness times exposure.
    EXPECT_NEAR(Maker::frameScore(sharp, {}).score, 0.25 * sharpness * exposure, 1e-12);

    // A face 34 % of the height with open eyes scores full size and eye factors.
    const std::vector<cv::Point2d> openEye{{0, 0}, {1, 0}, {0, 0.3}, {1, 0.3}};
    const std::vector<cv::Point2d> closedEye{{0, 0}, {1, 0}, {0, 0.05}, {1, 0.05}};
    // The second face is the one reported; its width-to-height ratio 0.3/0.34 ≈ 0.88 over 0.75
    // caps at 1, so with open eyes the score is sharpness times the half-weighted exposure.
    Maker::FrameScore scored = Maker::frameScore(sharp, [&](const cv::Mat&) {
        return std::vector<ThumbnailFace>{{{0.1, 0.1, 0.1, 0.1}, {}, {}}, {{0.4, 0.2, 0.3, 0.34}, openEye, openEye}};
    });
    ASSERT_TRUE(scored.face);
    EXPECT_EQ(*scored.face, (NormRect{0.4, 0.2, 0.3, 0.34}));
    const double shape = std::min(1.0, (0.3 / 0.34) / 0.75);
    EXPECT_NEAR(scored.score, shape * (0.5 + 0.5 * exposure) * sharpness, 1e-12);
    const auto closed = Maker::frameScore(sharp, [&](const cv::Mat&) {
        return std::vector<ThumbnailFace>{{{0.4, 0.2, 0.3, 0.34}, closedEye, closedEye}};
    });
    // Closed eyes cut the score to a fifth.
    EXPECT_NEAR(closed.score, scored.score * 0.2, 1e-12);
    // A detector that fails finds no face.
    EXPECT_FALSE(Maker::frameScore(sharp, [](const cv::Mat&) -> std::vector<ThumbnailFace> { throw std::runtime_error("x"); }).face);

    // Three points, or four on one vertical line, give no openness.
    EXPECT_EQ(Maker::regionOpenness({{0, 0}, {1, 1}, {2, 0}}), std::nullopt);
    EXPECT_EQ(Maker::regionOpenness({{1, 0}, {1, 1}, {1, 2}, {1, 3}}), std::nullopt);
    // The open-eye points span 1 across and 0.3 high, giving 0.3; no points give 0.
    EXPECT_NEAR(Maker::eyeOpenness(openEye, {}), 0.3, 1e-12);
    EXPECT_EQ(Maker::eyeOpenness({}, {}), 0);
}

TEST(ThumbnailCandidates, WriteTheKeptFramesFromAVideo) {
    test::TemporaryFolder folder;
    const auto into = folder / "thumbnail";
    // Six samples across 0–3 s, keeping two, written into a subfolder the call creates.
    const auto found = Maker::candidates(test::media("video-30.mp4"), {0, 3}, 6, 2, into);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_LT(found[0].time, found[1].time);
    // The kept times are at least a quarter of the 3 s span apart.
    EXPECT_GE(found[1].time - found[0].time, 3.0 / 4);
    for (const auto& candidate : found) {
        EXPECT_EQ(candidate.file, Maker::candidateName(candidate.time));
        // Scores are rounded to two decimals.
        EXPECT_EQ(candidate.score, std::round(candidate.score * 100) / 100);
        const cv::Mat written = cv::imread((into / candidate.file).string());
        // Candidate images are written at 640×360.
        EXPECT_EQ(written.cols, 640);
        EXPECT_EQ(written.rows, 360);
    }

    // Unreadable media gives no candidates but still leaves an empty output folder.
    const auto nothing = Maker::candidates(test::media("not-media.mp4"), {0, 3}, 6, 2, folder / "none");
    EXPECT_TRUE(nothing.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "none"));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "none"));
}

// Without a finder of their own the candidates use the analysis' detector,
// which gives the eyes too: an open-eyed portrait outranks a sharp faceless pattern.
TEST(ThumbnailCandidates, FindFacesWithTheirEyesByDefault) {
    if (!std::filesystem::exists(test::media("face-pan.mp4")))
        GTEST_SKIP() << "the portrait videos were not made";
    cv::Mat portrait;
    // Keeps the colour image of the last frame sampled between 1 and 1.05 s.
    FrameSampler::sample(test::media("face-pan.mp4"), {1, 1.05}, 10,
                         [&](AnalysisFrame&& frame) { portrait = frame.colour; });
    ASSERT_FALSE(portrait.empty());
    // An empty finder falls back to the default detector, which returns six points per eye here.
    const FaceFinder finder = Maker::faceFinderOrDefault({});
    const auto faces = finder(portrait);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].leftEye.size(), 6u);
    EXPECT_EQ(faces[0].rightEye.size(), 6u);
    EXPECT_GT(Maker::eyeOpenness(faces[0].leftEye, faces[0].rightEye), 0.2);
    // The open-eyed portrait scores above the sharp checkerboard.
    EXPECT_GT(Maker::frameScore(portrait, finder).score, Maker::frameScore(checkerboard(640, 360, 4), finder).score);

    test::TemporaryFolder folder;
    const auto found = Maker::candidates(test::media("face-pan.mp4"), {0, 3}, 4, 1, folder / "thumbnail");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].face);
}

// Supplies the band colour, title colour and font, and the highlight colour that the rendering
// tests look for.
Style thumbnailStyle() {
    Style style;
    style.hook.backgroundColor = "#1E40AF";
    style.hook.textColor = "#FFFFFF";
    style.hook.font = "Avenir Next Heavy";
    style.captions.highlightColor = "#FACC15";
    return style;
}

// Each layout and aspect pair renders at canvasSize, writes a PNG that reads back at that width,
// and shows its colours in place.
TEST(ThumbnailRendering, DrawsEveryLayoutFromAVideoFrame) {
    test::TemporaryFolder folder;
    const Color band = cgColor("#1E40AF"), white{1, 1, 1, 1}, yellow = cgColor("#FACC15");
    struct Case {
        ThumbnailTemplate kind;
        Aspect aspect;
    } cases[] = {{ThumbnailTemplate::panel, Aspect::vertical}, {ThumbnailTemplate::panel, Aspect::landscape},
                 {ThumbnailTemplate::full, Aspect::square}, {ThumbnailTemplate::full, Aspect::landscape}};
    for (const auto& c : cases) {
        // The highlight phrase has two spaces between its words; the full layout must still show
        // over 500 yellow pixels.
        const ThumbnailSpec spec{1.0, "The big win story", c.kind, c.aspect, {"big  win"}};
        const Image image = Maker::render(test::media("video-30.mp4"), spec, thumbnailStyle(), std::nullopt);
        const cv::Size size = Maker::canvasSize(c.aspect);
        ASSERT_EQ(image.width, size.width);
        ASSERT_EQ(image.height, size.height);
        const bool landscape = size.width > size.height;
        const std::string name = std::string(c.kind == ThumbnailTemplate::panel ? "panel-" : "full-") +
                                 (landscape ? "landscape" : "portrait") + ".png";
        Maker::writePNG(image, folder / name);
        EXPECT_EQ(cv::imread((folder / name).string()).cols, size.width);

        if (c.kind == ThumbnailTemplate::panel) {
            // The band holds the title: white words, highlighted ones on white boxes in the band's colour.
            const int bandX = landscape ? 8 : size.width / 2;
            const int bandY = landscape ? size.height / 2 : size.height - 8;
            EXPECT_TRUE(test::shows(image.at(bandX, bandY), band, 6)) << name;
            EXPECT_GT(test::countShowing(image, white), 2000) << name;
            // The picture (the test pattern) fills its part without the band colour.
            const int picX = landscape ? size.width - 100 : size.width / 2;
            EXPECT_FALSE(test::shows(image.at(picX, 100), band, 6)) << name;
        } else {
            EXPECT_GT(test::countShowing(image, yellow), 500) << name;  // highlighted words
            EXPECT_GT(test::countShowing(image, white), 1000) << name;
        }
    }
}

TEST(ThumbnailRendering, PutsTheFaceWhereTheCropAsks) {
    // A grey frame with a red mark at the face's reference point (its centre, 45 % down its box).
    cv::Mat frame(1080, 1920, CV_8UC3, cv::Scalar(128, 128, 128));
    const NormRect face{0.6, 0.3, 0.05, 100.0 / 1080};
    // The mark lands at (1200, 369): 0.625 of the width, and 0.3 of the height plus 45 px.
    const cv::Point mark(int((face.x + 0.5 * face.w) * 1920), int((face.y + 0.45 * face.h) * 1080));
    cv::circle(frame, mark, 4, cv::Scalar(0, 0, 255), cv::FILLED);
    const FaceFinder finder = [&](const cv::Mat&) { return std::vector<ThumbnailFace>{{face, {}, {}}}; };

    struct Case {
        ThumbnailTemplate kind;
        Aspect aspect;
        double acrossShare;  // where the mark lands across the picture
    } cases[] = {{ThumbnailTemplate::full, Aspect::vertical, 0.5}, {ThumbnailTemplate::full, Aspect::landscape, 0.68}};
    for (const auto& c : cases) {
        ThumbnailSpec spec{0, "", c.kind, c.aspect, {}};
        // compose gets the whole frame as its panel and the fixed finder, so only the crop places
        // the face.
        const Image image = Maker::compose(frame, spec, thumbnailStyle(), {0, 0, 1, 1}, finder);
        // Box of the red mark's pixels in the composed image.
        const PixelBox red = test::boundsOf(image, Color{1, 0, 0, 1});
        ASSERT_FALSE(red.empty());
        EXPECT_NEAR(red.x + red.w / 2.0, c.acrossShare * image.width, image.width * 0.01);
        // 42 % down the crop; the shading darkens the mark in the full look, so look at its box only.
        EXPECT_NEAR(red.y + red.h / 2.0, 0.42 * image.height, image.height * 0.01);
    }
}

TEST(ThumbnailRendering, TightensThePanelToTheSeparatorsAroundTheFace) {
    // Two panes split by a black column at x = 960 and a black row at y = 700.
    cv::Mat frame(1080, 1920, CV_8UC3, cv::Scalar(128, 128, 128));
    frame.col(960).setTo(cv::Scalar(0, 0, 0));
    frame.row(700).setTo(cv::Scalar(0, 0, 0));
    const NormRect face{0.25, 0.2, 0.1, 0.2};
    // The face, 480–672 px across and 216–432 px down, lies in the top-left pane, so the panel
    // shrinks to 960×700 px, ending at the separators.
    const NormRect tightened = Maker::tightenPanel({0, 0, 1, 1}, face, frame);
    EXPECT_NEAR(tightened.x, 0, 1e-9);
    EXPECT_NEAR(tightened.y, 0, 1e-9);
    EXPECT_NEAR(tightened.w * 1920, 960, 1e-6);
    EXPECT_NEAR(tightened.h * 1080, 700, 1e-6);
    // Without a face the panel comes back unchanged.
    EXPECT_EQ(Maker::tightenPanel({0, 0, 1, 1}, std::nullopt, frame), (NormRect{0, 0, 1, 1}));
    // A face that would not fit 1.2 times between the separators keeps the panel as it was.
    cv::Mat narrow(1080, 1920, CV_8UC3, cv::Scalar(128, 128, 128));
    narrow.col(500).setTo(cv::Scalar(0, 0, 0));
    narrow.col(800).setTo(cv::Scalar(0, 0, 0));
    // Columns 500 and 800 leave 300 px, and 1.2 × 260 = 312 px does not fit.
    const NormRect wide{520.0 / 1920, 0.2, 260.0 / 1920, 0.2};
    EXPECT_EQ(Maker::tightenPanel({0, 0, 1, 1}, wide, narrow), (NormRect{0, 0, 1, 1}));
}

// No screens gives the whole frame; screens without a finder give their bounds; with a face, the
// screen panel at the face's centre, (0.3, 0.4).
TEST(ThumbnailRendering, ChoosesThePanelFromTheScreenMaps) {
    const cv::Mat frame(90, 160, CV_8UC3, cv::Scalar(128, 128, 128));
    const ScreenPanels screens{[] { return NormRect{0.1, 0.1, 0.5, 0.5}; },
                               [](double x, double y) { return NormRect{x, y, 0.2, 0.2}; }};
    EXPECT_EQ(Maker::panel(frame, std::nullopt, {}), (NormRect{0, 0, 1, 1}));
    EXPECT_EQ(Maker::panel(frame, screens, {}), (NormRect{0.1, 0.1, 0.5, 0.5}));
    const FaceFinder finder = [](const cv::Mat&) { return std::vector<ThumbnailFace>{{{0.2, 0.2, 0.2, 0.4}, {}, {}}}; };
    const NormRect around = Maker::panel(frame, screens, finder);  // at the face's centre
    EXPECT_NEAR(around.x, 0.3, 1e-9);
    EXPECT_NEAR(around.y, 0.4, 1e-9);
}

// writePNG into a missing folder throws a VantrelError naming only the file; render on unreadable
// media throws.
TEST(ThumbnailRendering, ReportsWriteFailuresByFileName) {
    test::TemporaryFolder folder;
    Image image(4, 4);
    try {
        Maker::writePNG(image, folder / "missing" / "thumbnail.png");
        FAIL() << "expected an error";
    } catch (const VantrelError& error) {
        EXPECT_STREQ(error.what(), "Couldn't write the clip: can't create thumbnail.png");
    }
    EXPECT_THROW(Maker::render(test::media("not-media.mp4"), {}, thumbnailStyle(), std::nullopt), std::exception);
}

} // namespace

#include "Analysis/VisualAnalysis.h"

namespace {

// The map with the longer span, 30 s against 5 s, supplies the panels although the short map is
// fully set; its set cells fill rows 0–44 from column 80 on, so its bounds start at x = 0.5.
TEST(ThumbnailRendering, TakesThePanelFromTheLongestContentMap) {
    ContentMap shortMap, longMap;
    shortMap.span = {0, 5};
    shortMap.cells.assign(ContentMap::cellCount, 255);
    longMap.span = {10, 40};
    longMap.cells.assign(ContentMap::cellCount, 0);
    for (int row = 0; row < 45; ++row)
        for (int column = 80; column < 160; ++column) longMap.cells[std::size_t(row) * ContentMap::width + column] = 255;
    VisualAnalysis analysis;
    analysis.contentMaps = {shortMap, longMap};
    const auto screens = Maker::screenPanels(analysis);
    ASSERT_TRUE(screens);
    EXPECT_EQ(screens->bounds(), longMap.bounds());
    EXPECT_NEAR(screens->bounds().x, 0.5, 1e-9);
    // An analysis without content maps gives no screen panels.
    EXPECT_FALSE(Maker::screenPanels(VisualAnalysis{}));
}

} // namespace
