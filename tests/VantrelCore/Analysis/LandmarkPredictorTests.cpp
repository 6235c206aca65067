#include "Analysis/FaceAnalyzer.h"
#include "Analysis/FrameSampler.h"
#include "Analysis/LandmarkPredictor.h"

#include <gtest/gtest.h>

#include <dlib/image_processing/shape_predictor.h>
#include <dlib/serialize.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

using namespace vantrel;

namespace {

const std::filesystem::path realTalkingHeads = "/usr/share/doc/opencv-doc/examples/data/Megamind.avi";

// The box as the analyser hands it to the landmarks: luma pixels.
dlib::rectangle landmarkBox(const NormRect& box, const cv::Mat& luma) {
    const double w = luma.cols, h = luma.rows;
    return dlib::rectangle(static_cast<long>(box.x * w), static_cast<long>(box.y * h),
                           static_cast<long>((box.x + box.w) * w), static_cast<long>((box.y + box.h) * h));
}

// A small model of three stages, one tree each, written by the library itself;
// `marked` is a leaf value that only the middle stage holds.
constexpr float marked = 0.8125f;

std::string smallModel() {
    dlib::matrix<float, 0, 1> initial(4);
    initial = 0.25f, 0.25f, 0.75f, 0.75f;
    std::vector<std::vector<dlib::impl::regression_tree>> forests(3);
    std::vector<std::vector<dlib::vector<float, 2>>> deltas(3);
    for (int stage = 0; stage < 3; ++stage) {
        dlib::impl::regression_tree tree;
        tree.splits.push_back({0, 1, 0.1f * static_cast<float>(stage)});
        for (int leaf = 0; leaf < 2; ++leaf) {
            dlib::matrix<float, 0, 1> values(4);
            values = 0.01f * static_cast<float>(leaf + 1), -0.02f, 0.03f, stage == 1 && leaf == 0 ? marked : 0.0f;
            tree.leaf_values.push_back(values);
        }
        forests[static_cast<std::size_t>(stage)].push_back(tree);
        deltas[static_cast<std::size_t>(stage)] = {dlib::vector<float, 2>(0.1f, 0.2f), dlib::vector<float, 2>(-0.1f, 0.3f)};
    }
    const dlib::shape_predictor predictor(initial, forests, deltas);
    std::ostringstream bytes;
    dlib::serialize(predictor, bytes);
    return bytes.str();
}

std::string serialised(float value) {
    std::ostringstream bytes;
    dlib::serialize(value, bytes);
    return bytes.str();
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

    // The whole model with a fault far inside, where its stages are read on
    // threads of their own, or with a byte too many at its end.
    const auto spoilt = [&](const std::string& name, auto&& spoil) {
        const std::filesystem::path file = folder / name;
        std::filesystem::copy_file(FaceAnalyzer::defaultLandmarkModel(), file,
                                   std::filesystem::copy_options::overwrite_existing);
        std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
        spoil(stream, std::filesystem::file_size(file));
        return file;
    };
    const std::filesystem::path zeroedInside = spoilt("zeroed-inside.dat", [](std::fstream& f, std::uintmax_t size) {
        f.seekp(static_cast<std::streamoff>(size * 2 / 3));
        f << std::string(64, '\0');
    });
    const std::filesystem::path byteTooMany = spoilt("byte-too-many.dat", [](std::fstream& f, std::uintmax_t) {
        f.seekp(0, std::ios::end);
        f << '\x01';
    });

    // A number's length byte with a flag the form never sets, in the middle
    // stage of a small model: the pass that finds where the stages start
    // reads only lengths, so the stage's own reading must refuse it.
    const std::string model = smallModel();
    ASSERT_NO_THROW(LandmarkPredictor{write("small.dat", model)});
    std::string flagged = model;
    const std::size_t at = flagged.find(serialised(marked));
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(flagged.find(serialised(marked), at + 1), std::string::npos) << "the value must be in one stage only";
    flagged[at] = static_cast<char>(flagged[at] | 0x40);

    for (const std::filesystem::path& file :
         {folder / "missing.dat", write("empty.dat", ""), write("text.dat", "not a model at all\n"),
          write("cut-short.dat", head), zeroedInside, byteTooMany, write("flagged.dat", flagged)})
        EXPECT_ANY_THROW(LandmarkPredictor{file}) << file;
    std::filesystem::remove_all(folder);
}
