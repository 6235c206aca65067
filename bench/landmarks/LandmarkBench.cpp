// Face landmarks per face: the library's own shape predictor against ours on
// the faces of real footage (opencv-doc's Megamind.avi), on one thread and on
// every core at once as the analysis runs them, and whether the points agree.

#include "Analysis/FaceAnalyzer.h"
#include "Analysis/FrameSampler.h"
#include "Analysis/LandmarkPredictor.h"

#include <dlib/image_processing/shape_predictor.h>
#include <dlib/opencv/cv_image.h>
#include <dlib/serialize.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace {

const std::filesystem::path megamind = "/usr/share/doc/opencv-doc/examples/data/Megamind.avi";

// The box is in pixels of the luma plane. Copying a cv::Mat shares its pixels, so faces from one
// frame point at the same plane.
struct Face {
    cv::Mat luma;
    dlib::rectangle box;
};

// Microseconds per face with `threads` threads each going over every face.
double microsecondsPerFace(const std::vector<Face>& faces, unsigned threads,
                           const std::function<void(const Face&)>& predict) {
    // Thread start-up falls inside the timed span.
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> running;
    for (unsigned i = 0; i < threads; ++i)
        running.emplace_back([&] {
            for (int round = 0; round < 3; ++round)
                for (const Face& face : faces)
                    predict(face);
        });
    for (auto& thread : running)
        thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only the work of one thread is divided out, not of all threads: with 2 threads, 200 faces
    // and 1.2 s this gives 1e6 x 1.2 / 600 = 2000 µs, the wall time one face takes while the
    // others run alongside.
    return 1e6 * seconds / (3.0 * static_cast<double>(faces.size()));
}

} // namespace

int main() {
    if (!std::filesystem::exists(megamind)) {
        std::fprintf(stderr, "%s is missing: install opencv-doc\n", megamind.c_str());
        return 1;
    }
    const vantrel::FaceAnalyzer analyzer;
    std::vector<Face> faces;
    vantrel::FrameSampler::sample(megamind, {0, 11.3}, 10, [&](vantrel::AnalysisFrame&& frame) {
        for (const vantrel::FaceSample& f : analyzer.faces(frame)) {
            const double w = frame.luma.cols, h = frame.luma.rows;
            // FaceSample boxes are fractions of the frame, scaled here to pixel corners and
            // truncated; x = 0.25, w = 0.2 over 640 columns gives left 160 and right 288.
            faces.push_back({frame.luma, dlib::rectangle(static_cast<long>(f.box.x * w), static_cast<long>(f.box.y * h),
                                                         static_cast<long>((f.box.x + f.box.w) * w),
                                                         static_cast<long>((f.box.y + f.box.h) * h))});
        }
    });
    // Both predictors load the same model file, and each load is timed separately.
    const std::filesystem::path model = vantrel::FaceAnalyzer::defaultLandmarkModel();
    auto start = std::chrono::steady_clock::now();
    dlib::shape_predictor library;
    dlib::deserialize(model.string()) >> library;
    const double libraryLoad = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    const vantrel::LandmarkPredictor ours(model);
    const double ourLoad = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("loading the model: library %.2f s, ours %.2f s\n", libraryLoad, ourLoad);

    std::size_t differing = 0;
    // Each of the library's points is compared exactly with the same index of ours, so ours must
    // yield at least as many parts.
    for (const Face& face : faces) {
        const dlib::cv_image<unsigned char> image(cvIplImage(face.luma));
        const auto a = library(image, face.box);
        const auto b = ours(image, face.box);
        for (unsigned long i = 0; i < a.num_parts(); ++i)
            differing += a.part(i) != b.part(i);
    }
    std::printf("%zu faces of %s; points differing from the library's: %zu\n", faces.size(),
                megamind.filename().c_str(), differing);

    // The results are discarded; these wrappers exist only for the timing runs.
    const auto runLibrary = [&](const Face& face) { library(dlib::cv_image<unsigned char>(cvIplImage(face.luma)), face.box); };
    const auto runOurs = [&](const Face& face) { ours(dlib::cv_image<unsigned char>(cvIplImage(face.luma)), face.box); };
    // hardware_concurrency may report 0, hence the floor of one; on a single core the one-thread
    // figures print twice.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned threads : {1u, cores})
        std::printf("%2u thread(s): library %.0f µs per face, ours %.0f µs per face\n", threads,
                    microsecondsPerFace(faces, threads, runLibrary), microsecondsPerFace(faces, threads, runOurs));
    return 0;
}
