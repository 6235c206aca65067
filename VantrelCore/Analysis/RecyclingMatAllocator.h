#pragma once
// Memory for the pictures the sampler hands on. Each sample's grey and colour
// pictures are large enough that the C library would map fresh memory for
// every one, which the kernel then zeroes page by page as it is first written:
// a tenth of the analysis went there. Freed pictures keep their memory here
// for the next ones of their size instead.

#include <opencv2/core/mat.hpp>

namespace vantrel {

// Lives as long as the process: pictures may outlive any one analysis.
cv::MatAllocator& recyclingMatAllocator();

} // namespace vantrel
