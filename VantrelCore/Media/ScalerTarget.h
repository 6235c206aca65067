#pragma once
// Pictures for swscale to write into. Its vector code writes whole blocks of
// pixels and may go some dozens of bytes past a row's last pixel. Within a
// picture that lands on the next row before that row is written; past the
// last row it would land on whatever the heap keeps there. These pictures
// keep spare bytes after their last row for it.

#include <opencv2/core/mat.hpp>

namespace vantrel {

// Spare bytes kept after the last row.
inline constexpr std::size_t scalerOverreach = 256;

// A continuous picture of `rows` × `cols` whose memory runs on for at least
// scalerOverreach bytes; `allocator` is OpenCV's own when null.
cv::Mat scalerTarget(int rows, int cols, int type, cv::MatAllocator* allocator = nullptr);

} // namespace vantrel
