// Joining a downloaded picture stream and sound stream into one movie file.
#include "LinkMedia/LinkMedia.h"

#include "Media/MediaInput.h"
#include "Media/StreamRemuxer.h"
#include "Media/VantrelError.h"

#include <system_error>

namespace vantrel::LinkMedia {

namespace {
// Seconds from the stream's own duration in its time base, else the container's in AV_TIME_BASE
// units, else 0 for unknown: 90000 ticks at 1/90000 give 1.0.
double streamSeconds(const AVFormatContext& context, const AVStream& stream) {
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) return double(stream.duration) * av_q2d(stream.time_base);
    if (context.duration != AV_NOPTS_VALUE && context.duration > 0) return double(context.duration) / AV_TIME_BASE;
    return 0;
}
} // namespace

std::filesystem::path merge(const std::filesystem::path& video, const std::optional<std::filesystem::path>& audio,
                            std::optional<double> expected, const std::filesystem::path& to) {
    const ffmpeg::InputContext picture = openMediaInput(video);
    const int pictureStream = firstVideoStream(*picture);
    if (pictureStream < 0) throw VantrelError::noVideoTrack(video);
    ffmpeg::InputContext separate;
    if (audio) separate = openMediaInput(*audio);
    // soundFile may refer into separate, so separate has to live as long as soundFile is used.
    const AVFormatContext& soundFile = audio ? *separate : *picture;
    const int soundStream = firstAudioStream(soundFile);

    // Picture 120 s with sound 119.5 s gives 119.5; an expected 100 that the picture overruns by
    // more than a second cuts it to 100. A sound of unknown (0) length keeps the picture's length.
    double length = streamSeconds(*picture, *picture->streams[pictureStream]);
    double soundLength = 0;
    if (soundStream >= 0) {
        soundLength = streamSeconds(soundFile, *soundFile.streams[soundStream]);
        // A sound of a second or less never shortens the picture.
        if (soundLength > 1 && soundLength < length) length = soundLength;
    }
    if (expected && *expected > 1 && length > *expected + 1) length = *expected;

    std::vector<RemuxTrack> tracks{{video, pictureStream, length}};
    // When no separate sound file was given, the sound track is read from the picture file.
    if (soundStream >= 0) tracks.push_back({audio.value_or(video), soundStream, soundLength > 0 ? std::min(soundLength, length) : length});

    // mp4 is tried first, then mov. A stale file is removed before each try and after a try that
    // writes nothing. A VantrelError from mp4 moves on to mov, while one from mov propagates.
    for (const char* type : {"mp4", "mov"}) {
        std::filesystem::path target = to;
        target.replace_extension(type);
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        try {
            if (remuxTracks(tracks, target, type) == RemuxOutcome::written) return target;
        } catch (const VantrelError&) {
            std::filesystem::remove(target, ignored);
            if (std::string(type) == "mov") throw;
            continue;
        }
        std::filesystem::remove(target, ignored);
    }
    // Reached only when both containers answered with something other than written.
    throw VantrelError::writerFailed("this video's format can't be saved on this computer");
}

} // namespace vantrel::LinkMedia
