#pragma once
// The facts project.json keeps about an episode's source video.

#include "Model/JsonCoding.h"

#include <string>

namespace vantrel {

struct MediaInfo;

struct SourceInfo {
    std::string file;          // the source file's name inside the episode folder (source.<ext>)
    std::string originalName;  // the imported file's name with its extension
    double duration = 0;       // seconds
    int width = 0;             // pixels, as displayed
    int height = 0;
    double fps = 0;
    bool hasAudio = false;

    bool operator==(const SourceInfo&) const = default;

    // The probe's facts as a source record.
    static SourceInfo from(const MediaInfo& media);

    void encode(JsonWriter& out) const;
    static SourceInfo decode(const JsonReader& in);
};

} // namespace vantrel
