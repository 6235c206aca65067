/*
 * Allocates enough whole spare rows to cover scalerOverreach bytes (one spare row when a row has
 * 256 bytes or more) and returns a view of only the rows asked for.
 */
#include "Media/ScalerTarget.h"

#include <algorithm>

namespace vantrel {

cv::Mat scalerTarget(int rows, int cols, int type, cv::MatAllocator* allocator) {
    const std::size_t rowBytes = static_cast<std::size_t>(cols) * CV_ELEM_SIZE(type);
    const int spareRows = static_cast<int>((scalerOverreach + rowBytes - 1) / std::max<std::size_t>(rowBytes, 1));
    cv::Mat whole;
    if (allocator)
        whole.allocator = allocator;
    whole.create(rows + spareRows, cols, type);
    return whole.rowRange(0, rows);
}

} // namespace vantrel
