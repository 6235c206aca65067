#pragma once
// An intro or outro clip as the renderer uses it: its file, length and picture
// size. Its pictures fill the output frame (a centred crop of the output's
// shape), shown alone, before or after the clip's own frames.

#include "Media/DecodedFrame.h"
#include "Media/FrameDuration.h"
#include "Model/LayoutPlan.h"
#include "Model/NormRect.h"
#include "Render/AudioTrack.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class ClipWriter;

struct Bumper {
    std::filesystem::path url;
    double duration = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Bumper&) const = default;

    // The style's intro or outro path. Nothing when there is no path, no file
    // at it, or the path is not absolute; with `allowedFolders` given, also
    // when the file (links resolved) lies outside all of them. Probe errors
    // (a file without pictures, an unreadable one) are thrown.
    static std::optional<Bumper> load(const std::optional<std::string>& path,
                                      const std::vector<std::filesystem::path>& allowedFolders = {});

    // The largest centred part of the bumper's picture with the output's
    // shape, as shares of the picture (x, y from the top left).
    NormRect centredCrop(double outputWidth, double outputHeight) const;

    // The bumper's picture for the frame compositor: one fill segment over its
    // duration with one full-frame pane showing the centred crop.
    LayoutSegment segment(double outputWidth, double outputHeight) const;

    // Frames the bumper fills: its duration in whole frames.
    int64_t frameCount(FrameDuration frameDuration) const { return frameDuration.framesIn(duration); }

    // Its sound over 0..duration (silence when it has none).
    AudioTrack sound() const;

    // Writes the bumper's pictures, frame i from the picture showing at i x fd,
    // each turned into an output frame by `compose` (BGRA at the writer's
    // size). Stops early when the file yields no picture. Returns the frames
    // written.
    int64_t writeFrames(ClipWriter& writer, FrameDuration frameDuration,
                        const std::function<cv::Mat(const DecodedFrame&)>& compose) const;
};

} // namespace vantrel
