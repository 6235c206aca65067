#pragma once
// One still of a clip as it will look rendered, drawn through its live
// preview at 0.4 of the output size, with the clip's output length and the
// layouts its plan uses. For the episode's poster cache.

#include "Model/ClipRecords.h"
#include "Model/LayoutMode.h"
#include "Model/Transcript.h"

#include <filesystem>
#include <opencv2/core.hpp>
#include <set>
#include <string>

namespace vantrel {

struct Clip;
struct Style;
class PosterReaders;

struct ClipPoster {
    static constexpr double scale = 0.4;
    static constexpr int maxWidth = 432;
    static constexpr int maxHeight = 768;

    cv::Mat image; // BGRA, at most 432 x 768
    double duration = 0;
    std::set<LayoutMode> layouts;

    // Draws the poster; the analysis is read from the folder when it is
    // there. With `readers`, the source is probed and read through the
    // readers kept there. Errors of the source and the still pass through.
    static ClipPoster draw(const Clip& clip, const Style& style, const Transcript& transcript,
                           const std::filesystem::path& folder, const std::filesystem::path& source, int sourceWidth,
                           int sourceHeight, const MediaRoots& roots = {}, PosterReaders* readers = nullptr);

    // A 64-bit hash of the clip (its render status left out) and its
    // effective style, as signed decimal text: what the poster was drawn from.
    static std::string key(const Clip& clip, const Style& style);

    // The modification time of the folder's analysis.json in seconds since
    // 1970 as full-precision text; "0" without one.
    static std::string analysisTime(const std::filesystem::path& folder);
};

} // namespace vantrel
