#pragma once
// renders/manifest.json: for each clip the result of its last successful
// render (file names, length, size, input fingerprint, time, layouts).

#include "Model/JsonCoding.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class ProjectFolder;
struct LayoutPlan;
struct WrittenVideo;

struct RenderResult {
    std::string clipId;
    std::string file;       // "<id>.mp4"
    std::string srt;        // "<id>.srt"
    std::string thumbnail;  // "<id>.jpg", named whether or not a poster was written
    double duration = 0;    // seconds of video written, bumpers included
    int64_t bytes = 0;      // size of the finished MP4; 0 when unknown
    std::string fingerprint;
    Date renderedAt{};
    std::vector<std::string> layouts; // one layout name per segment of the clip's plan

    bool operator==(const RenderResult&) const = default;

    void encode(JsonWriter& out) const;
    static RenderResult decode(const JsonReader& in);

    // The entry of a finished render, made now: file names from the clip id,
    // length and size from the written video, one layout name per segment.
    static RenderResult of(const std::string& clipID, const WrittenVideo& video, const std::string& fingerprint,
                           const LayoutPlan& plan);
};

struct RenderManifest {
    int version = 1;
    std::map<std::string, RenderResult> clips; // keyed by clip id exactly as in clips.json

    bool operator==(const RenderManifest&) const = default;

    void encode(JsonWriter& out) const;
    static RenderManifest decode(const JsonReader& in);

    // Reads renders/manifest.json without the lock: a missing or unreadable
    // file throws the file system's error, one that doesn't decode
    // DocumentError.
    static RenderManifest read(const ProjectFolder& project);
    // The same, with an empty manifest in place of any failure.
    static RenderManifest readOrEmpty(const ProjectFolder& project);

    // Adds or replaces the result's entry under the manifest's lock, starting
    // from an empty manifest when the file can't be read or decoded. A failure
    // to write is thrown; the file is replaced atomically.
    static void record(const RenderResult& result, const ProjectFolder& project);
};

} // namespace vantrel
