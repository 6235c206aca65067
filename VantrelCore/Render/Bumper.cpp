/*
 * Loads an intro or outro video as a Bumper and turns it into render pieces. These are a fill
 * layout segment cropped to the output's shape, the file's whole sound, and its frames passed
 * through a compose callback and written in order. load refuses paths that are relative or
 * missing, and, when folders are given, files whose resolved path lies outside all of them.
 */
#include "Render/Bumper.h"

#include "Media/ClipWriter.h"
#include "Media/MediaProbe.h"
#include "Media/SequentialFrames.h"

namespace vantrel {

namespace {

// Compares the path components of an already canonical file with those of the canonical folder; a
// folder that cannot be resolved allows nothing.
bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code error;
    const auto root = std::filesystem::weakly_canonical(folder, error);
    if (error) return false;
    auto a = root.begin();
    auto b = file.begin();
    for (; a != root.end(); ++a, ++b) {
        if (a->empty()) continue; // a trailing separator
        if (b == file.end() || *a != *b) return false;
    }
    return true;
}

} // namespace

std::optional<Bumper> Bumper::load(const std::optional<std::string>& path,
                                   const std::vector<std::filesystem::path>& allowedFolders) {
    if (!path || path->empty()) return std::nullopt;
    const std::filesystem::path file(*path);
    // Style paths travel in shared presets and agent-visible documents: a
    // relative one would depend on the engine's working folder.
    if (!file.is_absolute()) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    // An empty list permits any existing absolute file.
    if (!allowedFolders.empty()) {
        const auto real = std::filesystem::canonical(file, error);
        if (error) return std::nullopt;
        bool allowed = false;
        for (const auto& folder : allowedFolders) allowed = allowed || isInside(real, folder);
        if (!allowed) return std::nullopt;
    }
    const MediaInfo info = MediaProbe::probe(file);
    return Bumper{file, info.duration, static_cast<double>(info.width), static_cast<double>(info.height)};
}

NormRect Bumper::centredCrop(double outputWidth, double outputHeight) const {
    if (!(outputWidth > 0 && outputHeight > 0 && width > 0 && height > 0)) return {0, 0, 1, 1};
    // r compares the output's aspect with the video's. For example, a 1080x1920 output from a
    // 1920x1080 video gives r = 0.316, a centred slice 0.316 wide starting at x = 0.342.
    const double r = (outputWidth / outputHeight) / (width / height);
    if (r < 1) return {(1 - r) / 2, 0, r, 1};
    return {0, (1 - 1 / r) / 2, 1, 1 / r};
}

LayoutSegment Bumper::segment(double outputWidth, double outputHeight) const {
    LayoutSegment segment;
    segment.layout = LayoutMode::fill;
    segment.span = TimeSpan{0, duration};
    Pane pane;
    pane.dest = NormRect{0, 0, 1, 1};
    pane.fit = false;
    pane.keys = {CropKey{0, centredCrop(outputWidth, outputHeight), false}};
    segment.panes = {pane};
    return segment;
}

AudioTrack Bumper::sound() const { return AudioTrack::read(url, TimeSpan{0, duration}); }

int64_t Bumper::writeFrames(ClipWriter& writer, FrameDuration frameDuration,
                            const std::function<cv::Mat(const DecodedFrame&)>& compose) const {
    // Output frame i asks for the source at i frame lengths, with half a frame length as the
    // second argument. Writing stops at the first frame that comes back null, and the number
    // written is returned.
    const int64_t n = frameCount(frameDuration);
    if (n <= 0) return 0;
    SequentialFrames frames(url, 0, duration);
    const double fd = frameDuration.seconds();
    int64_t written = 0;
    for (int64_t i = 0; i < n; ++i) {
        const DecodedFrame* frame = frames.frame(static_cast<double>(i) * fd, fd * 0.5);
        if (!frame) break;
        writer.appendFrame(compose(*frame));
        ++written;
    }
    return written;
}

} // namespace vantrel
