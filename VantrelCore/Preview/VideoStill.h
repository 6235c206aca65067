#pragma once
// One still of a video file: the frame showing at a time, upright, scaled
// down to fit a square. For thumbnails and placeholders across the screens.

#include <filesystem>
#include <opencv2/core.hpp>

namespace vantrel::VideoStill {

// BGRA. Errors of opening and reading the file pass through; a time past the
// end gives the last frame.
cv::Mat at(const std::filesystem::path& file, double seconds, int maxSide = 1280);

} // namespace vantrel::VideoStill
