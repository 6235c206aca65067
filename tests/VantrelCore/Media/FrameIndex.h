#pragma once
// Reads the frame number that the frame-index fixture codes in eight
// horizontal bands (band k from the top is bit k).

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace vantrel::test {

inline int frameIndexOf(const cv::Mat& image) {
    cv::Mat gray = image;
    if (image.channels() == 3) cv::cvtColor(image, gray, cv::COLOR_BGR2GRAY);
    if (image.channels() == 4) cv::cvtColor(image, gray, cv::COLOR_BGRA2GRAY);
    cv::Mat bands;
    cv::resize(gray, bands, cv::Size(1, 8), 0, 0, cv::INTER_AREA);
    int index = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (bands.at<uchar>(bit, 0) >= 128) index |= 1 << bit;
    return index;
}

} // namespace vantrel::test
