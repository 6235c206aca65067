#include "Analysis/FaceAnalyzer.h"
#include "Analysis/FrameSampler.h"
#include "Analysis/LandmarkPredictor.h"

#include <gtest/gtest.h>

#include <dlib/image_processing/shape_predictor.h>
#include <dlib/serialize.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vantrel;

namespace {

const std::filesystem::path realTalkingHeads = "/usr/share/doc/opencv-doc/examples/data/Megamind.avi";

// The box as the analyser hands it to the landmarks: luma pixels.
dlib::rectangle landmarkBox(const NormRect& box, const cv::Mat& luma) {
    const double w = luma.cols, h = luma.rows;
    return dlib::rectangle(static_cast<long>(box.x * w), static_cast<long>(box.y * h),
                           static_cast<long>((box.x + box.w) * w), static_cast<long>((box.y + box.h) * h));
}

} // namespace

// Our layout of the model must give the library's very points: mouth openings
// and face chips are measured from them. Real faces of both persons, and boxes
// pushed off the picture's edge, where sampled pixels fall outside.
TEST(LandmarkPredictor, GivesTheLibrarysPointsOnRealFaces) {
    if (!std::filesystem::exists(realTalkingHeads))
        GTEST_SKIP() << "opencv-doc's Megamind.avi is not installed";
    const std::filesystem::path model = FaceAnalyzer::defaultLandmarkModel();
    dlib::shape_predictor library;
    dlib::deserialize(model.string()) >> library;
    const LandmarkPredictor ours(model);
    const FaceAnalyzer analyzer;

    std::size_t compared = 0;
    FrameSampler::sample(realTalkingHeads, {0, 11.3}, 2, [&](AnalysisFrame&& frame) {
        const dlib::cv_image<unsigned char> image(cvIplImage(frame.luma));
        for (const FaceSample& face : analyzer.faces(frame)) {
            const dlib::rectangle box = landmarkBox(face.box, frame.luma);
            const long shift = box.width() * 2 / 3;
            for (const dlib::rectangle& tried : {box, dlib::translate_rect(box, -box.left() - shift, 0),
                                                 dlib::translate_rect(box, 0, frame.luma.rows - box.top() - shift / 2)}) {
                const auto expected = library(image, tried);
                const auto got = ours(image, tried);
                ASSERT_EQ(got.num_parts(), expected.num_parts());
                EXPECT_EQ(got.get_rect(), expected.get_rect());
                for (unsigned long i = 0; i < expected.num_parts(); ++i)
                    ASSERT_EQ(got.part(i), expected.part(i)) << "point " << i << " at " << frame.t << " s";
                ++compared;
            }
        }
    });
    EXPECT_GE(compared, 3u * 15u);
}

TEST(LandmarkPredictor, RefusesFilesThatAreNotAModel) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantrel-landmark-model-test";
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    std::ifstream real(FaceAnalyzer::defaultLandmarkModel(), std::ios::binary);
    std::string head(4096, '\0');
    real.read(head.data(), static_cast<std::streamsize>(head.size()));

    for (const std::filesystem::path& file :
         {folder / "missing.dat", write("empty.dat", ""), write("text.dat", "not a model at all\n"),
          write("cut-short.dat", head)})
        EXPECT_ANY_THROW(LandmarkPredictor{file}) << file;
    std::filesystem::remove_all(folder);
}
