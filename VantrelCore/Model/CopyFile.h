#pragma once
// copy.json: the episode's written words and one post per platform for each clip.

#include "Model/Hashing.h"
#include "Model/JsonCoding.h"
#include "Model/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct Chapter {
    double start = 0; // seconds into the episode
    std::string title{};

    bool operator==(const Chapter&) const = default;
    void encode(JsonWriter& out) const;
    static Chapter decode(const JsonReader& in);
};

// Read tolerantly: every key may be missing or null; all eight are always written.
struct EpisodeCopy {
    std::vector<std::string> titles{};
    std::string description{};
    std::string showNotes{};
    std::vector<Chapter> chapters{};
    std::string newsletterSubject{};
    std::string newsletter{};
    std::vector<std::string> thread{};
    std::vector<std::string> thumbnailTitles{};

    bool operator==(const EpisodeCopy&) const = default;
    void encode(JsonWriter& out) const;
    static EpisodeCopy decode(const JsonReader& in);
};

struct PlatformPost {
    Platform platform = Platform::youtube;
    std::optional<std::string> title{};
    std::string caption{};               // without the hashtags
    std::vector<std::string> hashtags{}; // with or without "#"

    bool operator==(const PlatformPost&) const = default;
    // The caption, two line feeds and the hashtags ("#" added where missing).
    std::string fullText() const;
    bool isWithinLimits() const;
    void encode(JsonWriter& out) const;
    static PlatformPost decode(const JsonReader& in);
};

struct ClipCopy {
    std::string id{};
    std::vector<PlatformPost> posts{};

    bool operator==(const ClipCopy&) const = default;
    void encode(JsonWriter& out) const;
    static ClipCopy decode(const JsonReader& in);
};

struct CopyFile {
    int version = 1;
    EpisodeCopy episode{};
    std::vector<ClipCopy> clips{};

    bool operator==(const CopyFile&) const = default;
    // The posts of the first entry with this clip id (empty when none).
    std::vector<PlatformPost> posts(const std::string& clipId) const;
    std::optional<PlatformPost> post(const std::string& clipId, Platform platform) const;
    void encode(JsonWriter& out) const;
    static CopyFile decode(const JsonReader& in);
};

} // namespace vantrel

template <>
struct std::hash<vantrel::Chapter> {
    size_t operator()(const vantrel::Chapter& c) const noexcept { return vantrel::hashValues(c.start, c.title); }
};

template <>
struct std::hash<vantrel::PlatformPost> {
    size_t operator()(const vantrel::PlatformPost& p) const noexcept {
        return vantrel::hashValues(p.platform, p.title, p.caption, p.hashtags);
    }
};
