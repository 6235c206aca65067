#pragma once
// One decoded frame as the analysis measures it, in display orientation.

#include <opencv2/core/mat.hpp>

#include <functional>
#include <memory>
#include <mutex>

namespace vantrel {

// A picture made only when first asked for, once, whichever thread asks.
class LaterPicture {
public:
    explicit LaterPicture(std::function<cv::Mat()> make) : make_(std::move(make)) {}

    const cv::Mat& get() const {
        std::call_once(made_, [this] {
            picture_ = make_();
            make_ = nullptr; // lets go of what it was made from
        });
        return picture_;
    }

private:
    mutable std::once_flag made_;
    mutable std::function<cv::Mat()> make_;
    mutable cv::Mat picture_;
};

struct AnalysisFrame {
    double t = 0;        // source seconds
    cv::Mat luma;        // full-range luma, 8-bit one channel, reduced to about 360 lines
    cv::Mat colour;      // the same picture in BGR, possibly smaller; may be empty
    // Instead of `colour`, the colour copy made on first use: only the few
    // samples where a face is first seen need one.
    std::shared_ptr<const LaterPicture> laterColour = nullptr;
};

// The frame's colour copy, made now when it was left for later; empty when
// the frame has none.
inline const cv::Mat& colourOf(const AnalysisFrame& frame) {
    if (frame.colour.empty() && frame.laterColour)
        return frame.laterColour->get();
    return frame.colour;
}

} // namespace vantrel
