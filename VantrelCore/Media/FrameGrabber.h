#pragma once
// Still frames out of a video at chosen times, written as JPEG files named
// after each frame's own time ("frame-00012.500.jpg"), and the JPEG writer the
// renderer's poster and the thumbnails use.

#include <filesystem>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace vantrel::FrameGrabber {

// The times asked for by a grab around a moment: `count` times evenly over
// at - around .. at + around (just `at` when count is 1 or less), none below 0.
std::vector<double> timesAround(double at, double around, int count);

// The still's file name for a frame at `seconds` ("frame-%09.3f.jpg").
std::string stillName(double seconds);

// Grabs `count` frames spread around `at` into the folder `into`.
std::vector<std::filesystem::path> grab(const std::filesystem::path& source, double at, double around, int count,
                                        int maxWidth, const std::filesystem::path& into);

// Grabs one frame per time (the frame nearest each time, within 1/30 s where
// the file has one), upright, fitted into maxWidth x maxWidth (0: full size),
// written at quality 0.82. Creates `into` even for no times. Returns the files
// in the order of the times; a failure stops at that time and throws.
std::vector<std::filesystem::path> grab(const std::filesystem::path& source, const std::vector<double>& times,
                                        int maxWidth, const std::filesystem::path& into);

// The JPEG file's bytes for a BGR, BGRA (alpha ignored) or gray image;
// VantrelError writerFailed "can't write <name>" when it can't be encoded.
std::string jpegBytes(const cv::Mat& image, double quality, const std::string& name);

// Writes a BGR, BGRA (alpha ignored) or gray image as JPEG, `quality` 0..1,
// replacing the file. The folder must exist: VantrelError writerFailed
// "can't create <name>" otherwise, "can't write <name>" when writing fails.
void writeJPEG(const cv::Mat& image, const std::filesystem::path& destination, double quality);

} // namespace vantrel::FrameGrabber
