#pragma once
// What the probe learns about a video: the facts a project keeps about its
// source (same fields as the project's source record).

#include <string>

namespace vantrel {

struct MediaInfo {
    std::string file;          // the file's name with its extension
    std::string originalName;  // the same name
    double duration = 0;       // seconds
    int width = 0;             // pixels, as displayed (rotation applied)
    int height = 0;
    double fps = 0;            // nominal frame rate; 0 when none is recorded
    bool hasAudio = false;

    bool operator==(const MediaInfo&) const = default;
};

} // namespace vantrel
