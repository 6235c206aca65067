// The face cascade's search over whole frames of real footage (opencv-doc's
// Megamind.avi at the analysis' 360 lines), on one thread, for each way of
// evaluating its windows: milliseconds per frame, and whether all agree.

#include "Analysis/FrameSampler.h"
#include "Analysis/HaarCascade.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Both paths are fixed install locations; only the recording's presence is checked before use.
const std::filesystem::path megamind = "/usr/share/doc/opencv-doc/examples/data/Megamind.avi";
const std::filesystem::path cascade = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";

} // namespace

int main() {
    if (!std::filesystem::exists(megamind)) {
        std::fprintf(stderr, "%s is missing: install opencv-doc\n", megamind.c_str());
        return 1;
    }
    std::vector<cv::Mat> frames;
    vantrel::FrameSampler::sample(megamind, {0, 11.3}, 5, [&](vantrel::AnalysisFrame&& frame) {
        cv::Mat grey;
        // Every frame is scaled to 360 rows whatever its size; a 720-row luma plane gives scale
        // 0.5. INTER_AREA averages the pixels that shrink together.
        const double scale = 360.0 / frame.luma.rows;
        cv::resize(frame.luma, grey, cv::Size(), scale, scale, cv::INTER_AREA);
        frames.push_back(grey);
    });
    const vantrel::HaarCascade haar(cascade);
    using Evaluation = vantrel::HaarCascade::Evaluation;
    const struct {
        const char* name;
        double step;
        int neighbours;
    } searches[] = {{"coarse (1.3, 1 neighbour)", 1.3, 1}, {"careful (1.1, 8 neighbours)", 1.1, 8}};
    for (const auto& search : searches) {
        std::printf("%s, %zu frames:\n", search.name, frames.size());
        // Holds the faces found by the first evaluation of this search; the later evaluation must
        // match it rectangle for rectangle.
        std::vector<std::vector<cv::Rect>> first;
        for (const auto& [evaluation, name] : {std::pair{Evaluation::oneAtATime, "one at a time"},
                                               std::pair{Evaluation::fastest, "fastest"}}) {
            std::vector<std::vector<cv::Rect>> found;
            std::vector<double> rounds;
            for (int round = 0; round < 5; ++round) {
                // Only the last of the five rounds' detections stays for the comparison.
                found.clear();
                const auto start = std::chrono::steady_clock::now();
                for (const cv::Mat& frame : frames)
                    found.push_back(haar.detect(frame, search.step, search.neighbours, {22, 22}, {}, evaluation));
                rounds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            // With five sorted rounds, rounds[2] is the median; 0.9 s over 45 frames prints 20.00
            // ms per frame.
            std::sort(rounds.begin(), rounds.end());
            if (first.empty())
                first = found;
            std::printf("  %-16s %.2f ms per frame (median of 5)%s\n", name,
                        1e3 * rounds[2] / static_cast<double>(frames.size()),
                        found == first ? "" : ", DIFFERENT FACES");
        }
    }
    return 0;
}
