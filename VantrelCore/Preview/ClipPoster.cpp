/*
 * Draws one scaled still of a clip as it will render, and gives the two stamps a stored still
 * depends on. draw reads the folder's analysis.json when it parses, builds a scene at the poster
 * scale and lays a composition over the source, probing it through the kept readers when they are
 * given. It then asks PosterMoment for the time and takes the still there, through those readers
 * or a fresh one. key and analysisTime let a caller tell when the clip, its style or the analysis
 * has changed since a still was drawn.
 */
#include "Preview/ClipPoster.h"

#include "Analysis/VisualAnalysis.h"
#include "Model/Clip.h"
#include "Model/Style.h"
#include "Model/VantrelJSON.h"
#include "Preview/LivePreview.h"
#include "Preview/PosterMoment.h"
#include "Preview/PosterReaders.h"
#include "Render/CensorSpans.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace vantrel {

namespace {

// An encoding that throws counts as empty text, so key still returns a hash; two values that both
// fail to encode hash the same.
std::string encodedOrEmpty(const auto& value) {
    try {
        return VantrelJSON::encode(value);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::string ClipPoster::key(const Clip& clip, const Style& style) {
    // The copy exists only so that the status can be reset: a planned clip and the same clip
    // rendered give one key.
    Clip unrendered = clip;
    unrendered.status = ClipStatus::planned; // a render alone never makes a poster stale
    // The clip's text comes first, then the style's, with no separator between them.
    const std::string bytes = encodedOrEmpty(unrendered) + encodedOrEmpty(style);
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    // The unsigned hash is cast to signed before printing, so a hash at or above 2^63 comes out as
    // a negative number.
    return std::to_string(static_cast<int64_t>(hash));
}

std::string ClipPoster::analysisTime(const std::filesystem::path& folder) {
    struct stat info {};
    // Any stat failure, whether the file is missing or unreadable, gives the same "0".
    if (::stat((folder / "analysis.json").c_str(), &info) != 0) return "0";
    const double seconds = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) * 1e-9;
    char text[64];
    // 17 significant digits keep the double exact, so two stamps are equal only when the times
    // are.
    std::snprintf(text, sizeof text, "%.17g", seconds);
    return text;
}

ClipPoster ClipPoster::draw(const Clip& clip, const Style& style, const Transcript& transcript,
                            const std::filesystem::path& folder, const std::filesystem::path& source, int sourceWidth,
                            int sourceHeight, const MediaRoots& roots, PosterReaders* readers) {
    std::optional<VisualAnalysis> analysis;
    try {
        // Any exception leaves the optional empty, and the scene is then built with a null
        // analysis.
        analysis = VantrelJSON::read<VisualAnalysis>(folder / "analysis.json");
    } catch (const std::exception&) {
        // Missing or unreadable: the centred plan.
    }
    auto scene = std::make_shared<const ClipScene>(clip, style, transcript, analysis ? &*analysis : nullptr,
                                                   sourceWidth, sourceHeight, scale);
    auto box = std::make_shared<PreviewSceneBox>(scene, true);
    // With readers, the probe comes from their cache; without them, composition probes the source
    // itself and turns a missing video track into the unsupported error.
    const LivePreview::Item item = readers
                                       ? LivePreview::composition(readers->probe(source), source, box, folder, {}, roots)
                                       : LivePreview::composition(source, box, folder, {}, roots);

    ClipPoster poster;
    // The time is chosen from the scene itself: hook length, layouts and B-roll inserts.
    const double at = PosterMoment::posterFrameTime(*scene);
    poster.image = readers ? readers->poster(item, at, maxWidth, maxHeight)
                           : LivePreview::poster(item, at, maxWidth, maxHeight);
    poster.duration = scene->cuts().duration();
    // The set keeps each layout once, however many segments use it.
    for (const LayoutSegment& segment : scene->plan().segments) poster.layouts.insert(segment.layout);
    return poster;
}

} // namespace vantrel
