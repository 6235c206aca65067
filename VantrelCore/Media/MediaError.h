#pragma once
// Failures of the FFmpeg libraries themselves (an unreadable file, a format no
// demuxer knows). They pass to the caller unchanged, with FFmpeg's own text,
// not wrapped in VantrelError.

#include <stdexcept>
#include <string>

namespace vantrel {

class MediaError : public std::runtime_error {
public:
    MediaError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// A cancelled operation ends with this, never with VantrelError::cancelled().
class OperationCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "Cancelled."; }
};

// FFmpeg's text for an error code ("Invalid data found when processing input").
std::string ffmpegErrorText(int code);

// Throws MediaError "<context>: <FFmpeg's text>" when `code` is negative.
void checkFFmpeg(int code, const std::string& context);

} // namespace vantrel
