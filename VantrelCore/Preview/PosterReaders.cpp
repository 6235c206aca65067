/*
 * Keeps one probe and one PreviewReader per source file under a mutex, evicting the least recently
 * used entry. Each call looks up the entry by path, and the entry is dropped when the file's stat
 * identity has changed. poster reuses or opens the entry's reader and draws through the
 * LivePreview steps.
 */
#include "Preview/PosterReaders.h"

#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"
#include "Preview/PreviewReader.h"

#include <sys/stat.h>

#include <algorithm>

namespace vantrel {

namespace {

// What tells a file from the one that was at its path before; empty when it
// can't be read (then nothing is kept for it).
std::string identityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    // Device, inode, size and nanosecond modification time together distinguish a file from one
    // replaced at the same path.
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

} // namespace

// A capacity of 0 becomes 1, so the entry just made is never evicted at once.
PosterReaders::PosterReaders(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

PosterReaders::~PosterReaders() = default;

PosterReaders::Entry& PosterReaders::entryFor(const std::filesystem::path& file) {
    const std::string identity = identityOf(file);
    auto found = entries_.find(file);
    // A file that can no longer be stat'ed, or whose identity changed, loses its probe and reader.
    if (found != entries_.end() && (identity.empty() || found->second.identity != identity)) {
        entries_.erase(found);
        found = entries_.end();
    }
    if (found == entries_.end()) {
        if (entries_.size() >= capacity_) {
            // The smallest use stamp is the least recently used entry; the scan is linear over the
            // entries.
            const auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
                return a.second.used < b.second.used;
            });
            entries_.erase(oldest);
        }
        // An entry with an empty identity is still made for this call, but the next lookup drops
        // it.
        found = entries_.emplace(file, Entry{identity, std::nullopt, nullptr, 0}).first;
    }
    found->second.used = ++clock_;
    return found->second;
}

MediaInfo PosterReaders::probe(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    Entry& entry = entryFor(file);
    // A failed probe leaves info empty, so the next call probes again.
    if (!entry.info) entry.info = MediaProbe::probe(file);
    return *entry.info;
}

cv::Mat PosterReaders::poster(const LivePreview::Item& item, double at, int maxWidth, int maxHeight) {
    std::lock_guard lock(mutex_);
    const double t = LivePreview::posterTime(item, at);
    Entry& entry = entryFor(item.timeline->source);
    try {
        if (entry.reader) {
            // Reusing the open decoder lets a nearby later time decode on without reopening the
            // file.
            entry.reader->retarget(item.timeline, t);
        } else {
            entry.reader = std::make_unique<PreviewReader>(item.timeline, t);
            ++opened_;
        }
        const std::optional<PreviewReader::Frames> frames = entry.reader->at(t, LivePreview::brollShowingAt(item, t));
        if (!frames) throw VantrelError::readerFailed("No frame");
        return LivePreview::posterFrom(item, frames->source, frames->broll ? &*frames->broll : nullptr, t, maxWidth,
                                       maxHeight);
    } catch (...) {
        // A reader that failed is not trusted with the next poster.
        entry.reader.reset();
        throw;
    }
}

int PosterReaders::opened() const {
    // Guarded because poster updates the counter under the same mutex.
    std::lock_guard lock(mutex_);
    return opened_;
}

} // namespace vantrel
