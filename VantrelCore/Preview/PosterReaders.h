#pragma once
// Source readers kept open between posters. Drawing the posters of an
// episode's clips one after another then opens, probes and starts a decoder
// for the source once, not once per poster, and a poster a little after the
// last one in the same key-frame interval decodes on from there. Files are
// known by path, size, modification time and inode, so a file replaced in
// place is opened again. Calls may come from any thread; they take turns.

#include "Media/MediaInfo.h"
#include "Preview/LivePreview.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <opencv2/core.hpp>
#include <optional>
#include <string>

namespace vantrel {

class PreviewReader;

class PosterReaders final {
public:
    // Keeps at most `capacity` files open; the least recently used closes first.
    explicit PosterReaders(size_t capacity = 2);
    ~PosterReaders();
    PosterReaders(const PosterReaders&) = delete;
    PosterReaders& operator=(const PosterReaders&) = delete;

    // The file's probe, taken once while the file stays the same. Errors as
    // MediaProbe's.
    MediaInfo probe(const std::filesystem::path& file);

    // As LivePreview::poster, through the reader kept for the item's source.
    cv::Mat poster(const LivePreview::Item& item, double at, int maxWidth, int maxHeight);

    // How many times a decoder was opened: what keeping them saves.
    int opened() const;

private:
    struct Entry {
        std::string identity;
        std::optional<MediaInfo> info;
        std::unique_ptr<PreviewReader> reader;
        uint64_t used = 0;
    };

    Entry& entryFor(const std::filesystem::path& file);

    const size_t capacity_;
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
    uint64_t clock_ = 0;
    int opened_ = 0;
};

} // namespace vantrel
