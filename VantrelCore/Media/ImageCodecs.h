#pragma once
// The two formats behind ImageFiles, each on its own library; the messages
// they share so both speak alike.

#include <opencv2/core.hpp>
#include <string>
#include <string_view>

namespace vantrel::ImageFiles::codecs {

cv::Mat decodeJPEG(std::string_view bytes, const std::string& name);
cv::Mat decodePNG(std::string_view bytes, const std::string& name);

// Throws VantrelError unsupported: "<name> is damaged (<detail>)."
[[noreturn]] void damaged(const std::string& name, const std::string& detail);
// Throws when width x height is not a picture we take in.
void checkSize(long long width, long long height, const std::string& name);
// Throws VantrelError writerFailed "can't write <name>".
[[noreturn]] void writeFailed(const std::string& name);

} // namespace vantrel::ImageFiles::codecs
