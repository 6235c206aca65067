/*
 * Turns FFmpeg error codes into text and into MediaError exceptions.
 */
#include "Media/MediaError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace vantrel {

std::string ffmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // Codes FFmpeg has no text for read as "error <code>".
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

void checkFFmpeg(int code, const std::string& context) {
    if (code < 0) throw MediaError(code, context + ": " + ffmpegErrorText(code));
}

} // namespace vantrel
