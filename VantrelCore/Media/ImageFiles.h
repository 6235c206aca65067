#pragma once
// PNG and JPEG files in and out of OpenCV images, on libpng and libjpeg-turbo
// directly: programs that only need these two formats don't load OpenCV's
// codec stack (GDAL, TIFF, OpenEXR and the rest).

#include <filesystem>
#include <opencv2/core.hpp>
#include <string>
#include <string_view>

namespace vantrel::ImageFiles {

// Larger pictures are refused before anything is allocated for them.
constexpr long long largestPixelCount = 100'000'000;

// A PNG or JPEG file's bytes (told apart by their content, not the name) as an
// 8-bit BGR image, or BGRA when the file has transparency; gray files come out
// as BGR, 16-bit PNGs as 8-bit. EXIF orientation is not applied. `name` is the
// file's name for the messages. Throws VantrelError (unsupported, a full
// sentence) when the bytes are neither format, are damaged or cut short, or the
// picture is too large.
cv::Mat decode(std::string_view bytes, const std::string& name);

// decode() over a file's whole content; a file that can't be opened throws the
// same way.
cv::Mat read(const std::filesystem::path& file);

// The JPEG file's bytes for an 8-bit BGR, BGRA (alpha dropped) or gray image,
// `quality` 1..100 as libjpeg counts it. VantrelError writerFailed
// "can't write <name>" when the image is empty, of another type, or fails.
std::string encodeJPEG(const cv::Mat& image, int quality, const std::string& name);

// The PNG file's bytes for an 8-bit gray, BGR or BGRA image (alpha kept,
// not premultiplied), compressed for speed. Errors as encodeJPEG.
std::string encodePNG(const cv::Mat& image, const std::string& name);

} // namespace vantrel::ImageFiles
