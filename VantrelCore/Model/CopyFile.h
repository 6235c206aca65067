#pragma once
// copy.json: the written words of an episode. The episode-level copy (titles,
// description, show notes, chapters, newsletter, X thread, thumbnail titles)
// and, per clip, one post per platform. The agent writes it; the writing tab edits it.

#include "Model/JsonCoding.h"
#include "Model/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct Chapter {
    double start = 0;
    std::string title;

    bool operator==(const Chapter&) const = default;
    void encode(JsonWriter& out) const;
    static Chapter decode(const JsonReader& in);
};

// Read tolerantly: every key may be missing or null and takes its empty value.
// Written whole, empty values included.
struct EpisodeCopy {
    std::vector<std::string> titles;
    std::string description;
    std::string showNotes;
    std::vector<Chapter> chapters;
    std::string newsletterSubject;
    std::string newsletter;
    std::vector<std::string> thread;
    std::vector<std::string> thumbnailTitles;

    bool operator==(const EpisodeCopy&) const = default;
    void encode(JsonWriter& out) const;
    static EpisodeCopy decode(const JsonReader& in);
};

struct PlatformPost {
    Platform platform = Platform::youtube;
    std::optional<std::string> title{};
    std::string caption;
    // With or without the leading "#".
    std::vector<std::string> hashtags;

    bool operator==(const PlatformPost&) const = default;

    // The caption, then a blank line and the hashtags each with one leading "#".
    std::string fullText() const;
    // Lengths in user-perceived characters against the platform's limits.
    bool isWithinLimits() const;

    void encode(JsonWriter& out) const;
    static PlatformPost decode(const JsonReader& in);
};

struct ClipCopy {
    std::string id;
    std::vector<PlatformPost> posts;

    bool operator==(const ClipCopy&) const = default;
    void encode(JsonWriter& out) const;
    static ClipCopy decode(const JsonReader& in);
};

struct CopyFile {
    int version = 1;
    EpisodeCopy episode;
    std::vector<ClipCopy> clips;

    bool operator==(const CopyFile&) const = default;

    // The posts of the first entry with exactly this clip id; empty when none.
    const std::vector<PlatformPost>& posts(const std::string& clipId) const;
    // The first of those posts on the platform.
    std::optional<PlatformPost> post(const std::string& clipId, Platform platform) const;

    void encode(JsonWriter& out) const;
    static CopyFile decode(const JsonReader& in);
};

} // namespace vantrel
