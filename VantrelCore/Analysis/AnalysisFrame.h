#pragma once
// One decoded frame as the analysis measures it, in display orientation.

#include <opencv2/core/mat.hpp>

namespace vantrel {

struct AnalysisFrame {
    double t = 0;        // source seconds
    cv::Mat luma;        // full-range luma, 8-bit one channel, reduced to about 360 lines
    cv::Mat colour;      // the same picture in BGR, possibly smaller; may be empty
};

} // namespace vantrel
