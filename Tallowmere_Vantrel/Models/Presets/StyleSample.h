#pragma once
// The real clips presets are shown on. A preset card's poster uses the best
// clip (highest hook score) of the most recently updated episode that has
// clips, a transcript and project info; the lookup is kept for 30 seconds so a
// screen full of cards scans the episodes folder once. The preset editor's
// samples are the 8 best clips of the library's first episode with clips.

#include "Model/Clip.h"
#include "Model/Transcript.h"
#include "Project/ProjectInfo.h"

#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

struct StyleSample {
    std::filesystem::path folder;
    Clip clip;
    Transcript transcript;
    ProjectInfo info;

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The cached lookup under `root`: scanned again once 30 seconds have passed.
    static std::optional<StyleSample> latest(const std::filesystem::path& root);
    // The scan itself, uncached.
    static std::optional<StyleSample> scan(const std::filesystem::path& root);
    // Whether a's project.json was updated later than b's (unreadable ones are oldest).
    static bool isNewer(const std::filesystem::path& a, const std::filesystem::path& b);
    // Tests fix the time and start from an empty cache.
    static void setClock(Clock clock);
    static void clearCache();
};

// The clip with the highest hook score (none counts as 0); the first of equal ones.
std::optional<Clip> bestSampleClip(const std::vector<Clip>& clips);

// The preset editor's samples: in the first of the folders (library order)
// whose clips.json loads and has clips, its clips by hook score, highest
// first (equal scores in file order), at most 8.
std::vector<std::pair<std::filesystem::path, Clip>> editorSampleClips(const std::vector<std::filesystem::path>& folders);

} // namespace vantrel
