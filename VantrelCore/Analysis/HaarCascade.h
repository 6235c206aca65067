#pragma once
// A boosted cascade of Haar-like features whose trees are single splits, such
// as OpenCV's frontal face cascade, loaded from OpenCV's cascade file. It
// looks at the very windows OpenCV's detector looks at and takes the same
// decisions on them, in the same arithmetic, but evaluates several windows at
// once where the processor can: the face search spends most of its time here.

#include <opencv2/core.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vantrel {

struct HaarRect {
    int x = 0, y = 0, w = 0, h = 0;
    float weight = 0;
};

struct HaarFeature {
    std::vector<HaarRect> rects; // two or three
};

struct HaarStump {
    int feature = 0;
    float threshold = 0, left = 0, right = 0; // left below the threshold
};

struct HaarStage {
    int first = 0, count = 0; // its stumps
    float threshold = 0;
};

struct HaarPlan;

class HaarCascade {
public:
    // Throws std::runtime_error when the file can't be read or holds another
    // kind of cascade (other features, deeper trees, tilted rectangles).
    explicit HaarCascade(const std::filesystem::path& file);

    // How the windows are evaluated: one at a time, or several at once when
    // the processor allows it. Both give the same result.
    enum class Evaluation { fastest, oneAtATime };

    // The objects of a grey picture, as cv::CascadeClassifier::detectMultiScale
    // finds them with the same arguments (a maximum of 0 is the picture's size).
    std::vector<cv::Rect> detect(const cv::Mat& grey, double scaleFactor, int minNeighbours, cv::Size minSize,
                                 cv::Size maxSize, Evaluation evaluation = Evaluation::fastest) const;

    cv::Size window() const { return window_; }
    const std::vector<HaarFeature>& features() const { return features_; }
    const std::vector<HaarStump>& stumps() const { return stumps_; }
    const std::vector<HaarStage>& stages() const { return stages_; }

private:
    const HaarPlan& planFor(int step) const;

    std::uint64_t id_;
    cv::Size window_;
    std::vector<HaarFeature> features_;
    std::vector<HaarStump> stumps_;
    std::vector<HaarStage> stages_;
};

} // namespace vantrel
