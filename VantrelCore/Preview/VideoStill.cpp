#include "Preview/VideoStill.h"

#include "Media/SequentialFrames.h"
#include "Media/VantrelError.h"

#include <algorithm>
#include <cmath>

namespace vantrel::VideoStill {

cv::Mat at(const std::filesystem::path& file, double seconds, int maxSide) {
    const double time = std::max(seconds, 0.0);
    SequentialFrames frames(file, time, time + 1);
    const DecodedFrame* frame = frames.frame(time, 0.001);
    if (!frame) throw VantrelError::readerFailed("No frame");
    const int w = frame->width();
    const int h = frame->height();
    const double fit = std::min(1.0, static_cast<double>(maxSide) / std::max(w, h));
    if (fit >= 1.0) return frame->image(DecodedFrame::Format::bgra);
    return frame->image(DecodedFrame::Format::bgra, std::max(1, static_cast<int>(std::lround(w * fit))),
                        std::max(1, static_cast<int>(std::lround(h * fit))));
}

} // namespace vantrel::VideoStill
