#include "Analysis/FrameSampler.h"
#include "Analysis/HaarCascade.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <filesystem>
#include <fstream>
#include <string>

using namespace vantrel;

namespace {

const std::filesystem::path realTalkingHeads = "/usr/share/doc/opencv-doc/examples/data/Megamind.avi";
const std::filesystem::path cascades = "/usr/share/opencv4/haarcascades";

// A search as the face analyser runs it: the picture, the size step, the
// votes, and the smallest and largest box.
struct Search {
    const char* what;
    cv::Rect region; // empty: the whole picture
    double step;
    int neighbours;
    int smallest, largest;
};

// The searches the analyser makes (coarse and careful over the whole frame,
// careful around a face) and the same with every window that passes given
// back ungrouped, where one decision apart shows.
const Search searches[] = {
    {"coarse", {}, 1.3, 1, 22, 0},
    {"careful", {}, 1.1, 8, 22, 0},
    {"every window, coarse", {}, 1.3, 0, 22, 0},
    {"every window, careful", {}, 1.1, 0, 22, 0},
    {"around her face", {300, 40, 250, 250}, 1.1, 0, 70, 150},
    {"around his face", {150, 80, 170, 170}, 1.1, 8, 45, 100},
    {"a strip at the edge", {600, 0, 40, 360}, 1.1, 0, 22, 40},
};

} // namespace

// The cascade must take OpenCV's decisions on every window, in the same
// order: tracks and their tests were made with OpenCV's detector. Real frames
// of two persons, both of the cascades the analyser knows, both evaluations.
TEST(HaarCascade, FindsWhatOpenCvsDetectorFindsOnRealFrames) {
    if (!std::filesystem::exists(realTalkingHeads))
        GTEST_SKIP() << "opencv-doc's Megamind.avi is not installed";
    std::vector<cv::Mat> pictures;
    FrameSampler::sample(realTalkingHeads, {0, 11.3}, 0.5, [&](AnalysisFrame&& frame) {
        cv::Mat grey;
        const double scale = 360.0 / frame.luma.rows;
        cv::resize(frame.luma, grey, cv::Size(), scale, scale, cv::INTER_AREA);
        pictures.push_back(grey);
    });
    ASSERT_GE(pictures.size(), 5u);

    // OpenCV's detector on threads of its own gives its windows in the order
    // its threads finish; the analyser runs it on one.
    const int threads = cv::getNumThreads();
    cv::setNumThreads(0);
    std::size_t windows = 0, edgeWindows = 0;
    for (const char* name : {"haarcascade_frontalface_default.xml", "haarcascade_profileface.xml"}) {
        const HaarCascade ours(cascades / name);
        cv::CascadeClassifier theirs((cascades / name).string());
        ASSERT_FALSE(theirs.empty()) << name;
        for (const cv::Mat& whole : pictures)
            for (const Search& s : searches) {
                const cv::Mat picture = s.region.empty() ? whole : whole(s.region & cv::Rect(0, 0, whole.cols, whole.rows));
                const cv::Size smallest(s.smallest, s.smallest), largest(s.largest, s.largest);
                std::vector<cv::Rect> expected;
                theirs.detectMultiScale(picture, expected, s.step, s.neighbours, 0, smallest, largest);
                for (const auto evaluation : {HaarCascade::Evaluation::fastest, HaarCascade::Evaluation::oneAtATime})
                    EXPECT_EQ(ours.detect(picture, s.step, s.neighbours, smallest, largest, evaluation), expected)
                        << name << ", " << s.what;
                if (s.neighbours == 0)
                    windows += expected.size();
            }
        // Small faces in narrow pictures cut just below them, so that windows
        // on the last rows pass: OpenCV leaves out some of those rows.
        for (const cv::Mat& whole : pictures) {
            cv::Mat half;
            cv::resize(whole, half, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
            std::vector<cv::Rect> faces;
            theirs.detectMultiScale(half, faces, 1.1, 3, 0, {24, 24}, {47, 47});
            for (const cv::Rect& face : faces)
                for (int margin = 2; margin <= 6; margin += 2)
                    for (int below = 0; below < 4; ++below) {
                        const cv::Rect cut = cv::Rect(face.x - margin, face.y - margin, face.width + 2 * margin,
                                                      face.height + margin + below) &
                                             cv::Rect(0, 0, half.cols, half.rows);
                        const cv::Size smallest(24, 24), largest(cut.width, cut.width);
                        std::vector<cv::Rect> expected;
                        theirs.detectMultiScale(half(cut), expected, 1.1, 0, 0, smallest, largest);
                        EXPECT_EQ(ours.detect(half(cut), 1.1, 0, smallest, largest), expected) << name << ", cut " << cut;
                        edgeWindows += expected.size();
                    }
        }
    }
    cv::setNumThreads(threads);
    // Faces were there to be found, by many windows each.
    EXPECT_GT(windows, 300u);
    EXPECT_GT(edgeWindows, 30u);
}

TEST(HaarCascade, LooksAtNothingTooSmallOrTooEven) {
    const HaarCascade cascade(cascades / "haarcascade_frontalface_default.xml");
    EXPECT_EQ(cascade.window(), cv::Size(24, 24));
    const cv::Mat tiny(20, 40, CV_8UC1, cv::Scalar(90));
    EXPECT_TRUE(cascade.detect(tiny, 1.1, 0, {}, {}).empty());
    const cv::Mat grey(200, 300, CV_8UC1, cv::Scalar(128));
    EXPECT_TRUE(cascade.detect(grey, 1.1, 0, {}, {}).empty());
    EXPECT_TRUE(cascade.detect(grey, 1.1, 0, {}, {}, HaarCascade::Evaluation::oneAtATime).empty());
}

// Files that aren't a cascade of single-split Haar trees are refused with
// what is wrong, not read as something else.
TEST(HaarCascade, RefusesWhatItCantEvaluate) {
    const test::TemporaryFolder folder;
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    };
    const auto cascade = [](const std::string& features, const std::string& nodes) {
        return "<?xml version=\"1.0\"?>\n<opencv_storage>\n<cascade type_id=\"opencv-cascade-classifier\">"
               "<stageType>BOOST</stageType><featureType>HAAR</featureType><height>24</height><width>24</width>"
               "<stages><_><maxWeakCount>1</maxWeakCount><stageThreshold>-1.</stageThreshold><weakClassifiers>"
               "<_><internalNodes>" + nodes + "</internalNodes><leafValues>1. -1.</leafValues></_>"
               "</weakClassifiers></_></stages><features>" + features + "</features></cascade>\n</opencv_storage>\n";
    };
    const std::string plain = "<_><rects><_>0 0 12 24 -1.</_><_>12 0 12 24 1.</_></rects><tilted>0</tilted></_>";
    // The small cascade itself is fine: the faults below are what it refuses.
    EXPECT_NO_THROW(HaarCascade(write("fine.xml", cascade(plain, "0 -1 0 0.5"))));

    const struct {
        std::filesystem::path file;
        const char* says;
    } refused[] = {
        {folder / "missing.xml", "can't be read"},
        {write("not-xml.xml", "{ \"stages\": 3 "), "isn't a cascade file"},
        {cascades.parent_path() / "lbpcascades" / "lbpcascade_frontalface.xml", "Haar features"},
        {cascades / "haarcascade_frontalface_alt2.xml", "single splits"},
        {write("tilted.xml", cascade("<_><rects><_>4 0 8 8 -1.</_><_>8 0 4 4 2.</_></rects><tilted>1</tilted></_>",
                                     "0 -1 0 0.5")),
         "tilted"},
        {write("outside.xml", cascade("<_><rects><_>0 0 12 25 -1.</_><_>12 0 12 24 1.</_></rects></_>", "0 -1 0 0.5")),
         "outside the window"},
        {write("no-feature.xml", cascade(plain, "0 -1 1 0.5")), "feature it hasn't"},
    };
    for (const auto& r : refused) {
        try {
            HaarCascade cascade(r.file);
            ADD_FAILURE() << r.file << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << r.file << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("Couldn't load the face detector"), std::string::npos) << e.what();
        }
    }
}
