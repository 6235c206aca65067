/*
 * Reads PNG and JPEG bytes into OpenCV images by checking the first bytes and handing them to the
 * matching codec, and holds the shared messages that both codecs throw.
 */
#include "Media/ImageFiles.h"

#include "Media/ImageCodecs.h"
#include "Media/VantrelError.h"

#include <fstream>
#include <iterator>

namespace vantrel::ImageFiles {

namespace codecs {

void damaged(const std::string& name, const std::string& detail) {
    throw VantrelError::unsupported(name + " is damaged (" + detail + ").");
}

void checkSize(long long width, long long height, const std::string& name) {
    if (width < 1 || height < 1) damaged(name, "no picture size");
    // 20000 x 6000 is 120 million pixels, over the limit, and is refused; a side below 1 is
    // reported as damaged first.
    if (width * height > largestPixelCount)
        throw VantrelError::unsupported(name + " is too large (" + std::to_string(width) + " x " +
                                        std::to_string(height) + " pixels).");
}

void writeFailed(const std::string& name) { throw VantrelError::writerFailed("can't write " + name); }

} // namespace codecs

cv::Mat decode(std::string_view bytes, const std::string& name) {
    constexpr std::string_view pngSignature("\x89PNG\r\n\x1a\n", 8);
    constexpr std::string_view jpegStart("\xFF\xD8\xFF", 3);
    // The format is told by the leading signature bytes only; the file name plays no part.
    if (bytes.starts_with(pngSignature)) return codecs::decodePNG(bytes, name);
    if (bytes.starts_with(jpegStart)) return codecs::decodeJPEG(bytes, name);
    throw VantrelError::unsupported(name + " is not a PNG or JPEG image.");
}

cv::Mat read(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw VantrelError::unsupported(name + " can't be read.");
    // The whole file is read into memory before decoding.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return decode(bytes, name);
}

} // namespace vantrel::ImageFiles
