/*
 * Finds the real clips that presets are previewed on by reading episode folders. scan orders a
 * root's entries by their project info's update time, newest first, and returns the first entry
 * whose clips, transcript and info all load and that has at least one clip. latest wraps scan in
 * one process-wide cache, guarded by a mutex and reused for 30 seconds on a replaceable clock.
 * editorSampleClips instead walks the given folders in order and returns the top clips of the
 * first folder that has any.
 */
#include "Presets/StyleSample.h"

#include "Model/ClipPlan.h"
#include "Project/ProjectFolder.h"

#include <algorithm>
#include <mutex>

namespace vantrel {

namespace {

// The entry holds the time of the last scan together with its result, including "nothing found",
// so an empty library is also not rescanned within 30 seconds.
struct SampleCache {
    std::mutex lock;
    StyleSample::Clock clock = [] { return std::chrono::steady_clock::now(); };
    std::optional<std::pair<std::chrono::steady_clock::time_point, std::optional<StyleSample>>> entry;
};

SampleCache& sampleCache() {
    static SampleCache shared;
    return shared;
}

// Any failure to load the project info counts as having no date.
std::optional<Date> updatedAt(const std::filesystem::path& folder) {
    try {
        return ProjectFolder(folder).loadInfo().updatedAt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A clip with no hook score ranks as 0, so a clip with a negative score ranks below an unscored
// one.
int score(const Clip& clip) { return clip.hookScore.value_or(0); }

} // namespace

// An unreadable a is never newer; a readable a beats an unreadable b; two unreadable folders give
// false.
bool StyleSample::isNewer(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto left = updatedAt(a), right = updatedAt(b);
    if (!left) return false;
    if (!right) return true;
    return *left > *right;
}

std::optional<Clip> bestSampleClip(const std::vector<Clip>& clips) {
    const Clip* best = nullptr;
    for (const Clip& clip : clips)
        if (!best || score(clip) > score(*best)) best = &clip;
    return best ? std::optional<Clip>(*best) : std::nullopt;
}

std::optional<StyleSample> StyleSample::scan(const std::filesystem::path& root) {
    std::vector<std::pair<std::filesystem::path, std::optional<Date>>> entries;
    std::error_code error;
    // Iteration stops at the first error and keeps the entries read so far; a root that can't be
    // opened yields no entries.
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        entries.emplace_back(it->path(), updatedAt(it->path()));
    // Read once per entry; unreadable entries sort last.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        // This is the same order as isNewer, but each date is read only once. The stable sort
        // keeps directory order among equal dates and among unreadable entries.
        if (!a.second) return false;
        if (!b.second) return true;
        return *a.second > *b.second;
    });
    // The transcript and info are loaded only after a folder's clips have yielded a best clip.
    for (const auto& [folder, updated] : entries) {
        try {
            const ProjectFolder project(folder);
            const ClipPlan plan = project.loadClips();
            const auto clip = bestSampleClip(plan.clips);
            if (!clip) continue;
            Transcript transcript = project.loadTranscript();
            ProjectInfo info = project.loadInfo();
            return StyleSample{folder, *clip, std::move(transcript), std::move(info)};
        } catch (const std::exception&) {
            continue; // not an episode with clips, a transcript and project info
        }
    }
    return std::nullopt;
}

std::optional<StyleSample> StyleSample::latest(const std::filesystem::path& root) {
    SampleCache& shared = sampleCache();
    std::lock_guard<std::mutex> guard(shared.lock);
    const auto now = shared.clock();
    // The cached entry is not keyed by root. For example, after a scan at 0 s, a call at 29 s
    // reuses the result and a call at 30 s scans again.
    if (shared.entry && now - shared.entry->first < std::chrono::seconds(30)) return shared.entry->second;
    auto found = scan(root);
    // The time is taken after the scan, so the 30 seconds run from its end. The lock is held
    // throughout, so concurrent callers wait instead of scanning twice.
    shared.entry = std::make_pair(shared.clock(), found);
    return found;
}

void StyleSample::setClock(Clock clock) {
    std::lock_guard<std::mutex> guard(sampleCache().lock);
    // An empty clock puts the steady clock back.
    sampleCache().clock = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
}

void StyleSample::clearCache() {
    std::lock_guard<std::mutex> guard(sampleCache().lock);
    // The next latest call scans again.
    sampleCache().entry.reset();
}

std::vector<std::pair<std::filesystem::path, Clip>> editorSampleClips(const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        ClipPlan plan;
        try {
            plan = ProjectFolder(folder).loadClips();
        } catch (const std::exception&) {
            continue;
        }
        if (plan.clips.empty()) continue;
        std::vector<Clip> clips = plan.clips;
        // The list is sorted as a copy, highest score first, with equal scores kept in file order.
        // Twelve clips, for example, become the eight best.
        std::stable_sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) { return score(a) > score(b); });
        if (clips.size() > 8) clips.resize(8);
        std::vector<std::pair<std::filesystem::path, Clip>> samples;
        for (Clip& clip : clips) samples.emplace_back(folder, std::move(clip));
        return samples;
    }
    return {};
}

} // namespace vantrel
