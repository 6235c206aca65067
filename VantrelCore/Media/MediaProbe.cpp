/*
 * Opens a file, takes its first picture stream, and fills a MediaInfo with its displayed size,
 * length, nominal frame rate and whether it has a sound stream. The size applies the sample aspect
 * ratio first, then the display rotation as a bounding box.
 */
#include "Media/MediaProbe.h"

#include "Media/MediaInput.h"
#include "Media/VantrelError.h"

#include <cmath>
#include <numbers>

namespace vantrel::MediaProbe {

namespace {

double durationSeconds(const AVFormatContext& context, const AVStream& video) {
    // The container's duration, in AV_TIME_BASE units, is preferred; the stream's own duration, in
    // its time base, comes next; 0 when neither is set.
    if (context.duration != AV_NOPTS_VALUE && context.duration > 0)
        return static_cast<double>(context.duration) / AV_TIME_BASE;
    if (video.duration != AV_NOPTS_VALUE && video.duration > 0) return static_cast<double>(video.duration) * av_q2d(video.time_base);
    return 0;
}

// Frame rates are kept as 32-bit floats by the project document's producer, so
// 29.97 reads 29.969999... everywhere; keep that by passing through float.
double nominalRate(const AVStream& video) {
    AVRational rate = video.avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = video.r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return 0;
    return static_cast<double>(static_cast<float>(av_q2d(rate)));
}

long roundHalfAway(double value) { return std::lround(value); }

} // namespace

MediaInfo probe(const std::filesystem::path& file) {
    ffmpeg::InputContext context = openMediaInput(file);
    const int videoIndex = firstVideoStream(*context);
    if (videoIndex < 0) throw VantrelError::noVideoTrack(file);
    const AVStream& video = *context->streams[videoIndex];

    double naturalWidth = video.codecpar->width;
    const double naturalHeight = video.codecpar->height;
    const AVRational aspect = video.codecpar->sample_aspect_ratio;
    // 1440 x 1080 with a 4:3 sample aspect gives a natural width of 1920.
    if (aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den) naturalWidth *= av_q2d(aspect);

    // The bounding box of the picture after its display rotation.
    const double radians = rotationDegrees(video) * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    // At 90 degrees c is near 0 and s is 1, so 1920 x 1080 becomes 1080 x 1920; at 45 degrees both
    // factors are about 0.707.
    const double width = naturalWidth * c + naturalHeight * s;
    const double height = naturalWidth * s + naturalHeight * c;
    if (!std::isfinite(width) || !std::isfinite(height) || width > 1e7 || height > 1e7)
        throw VantrelError::unsupported(file.filename().string() + " has a picture size that can't be read.");

    MediaInfo info;
    info.file = file.filename().string();
    info.originalName = info.file;
    info.duration = durationSeconds(*context, video);
    // Rounding absorbs the tiny cosine left over at quarter turns, so 1080.0000000001 becomes
    // 1080.
    info.width = static_cast<int>(roundHalfAway(width));
    info.height = static_cast<int>(roundHalfAway(height));
    info.fps = nominalRate(video);
    info.hasAudio = firstAudioStream(*context) >= 0;
    return info;
}

} // namespace vantrel::MediaProbe
