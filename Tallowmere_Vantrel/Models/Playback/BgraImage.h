#pragma once
// A BGRA matrix from the core as a QImage of its own (the bytes are Qt's
// ARGB32 on little-endian machines); copied, as the core reuses its buffers.

#include <QImage>
#include <opencv2/core.hpp>

namespace vantrel {

inline QImage imageOfBgra(const cv::Mat& bgra) {
    if (bgra.empty()) return {};
    return QImage(bgra.data, bgra.cols, bgra.rows, static_cast<qsizetype>(bgra.step), QImage::Format_ARGB32).copy();
}

} // namespace vantrel
