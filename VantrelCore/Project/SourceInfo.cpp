/*
 * Copies a media probe's facts into the source record and reads and writes them as project.json's
 * "source" object, in which every field is required.
 */
#include "Project/SourceInfo.h"

#include "Media/MediaInfo.h"

namespace vantrel {

SourceInfo SourceInfo::from(const MediaInfo& media) {
    return {media.file, media.originalName, media.duration, media.width, media.height, media.fps, media.hasAudio};
}

void SourceInfo::encode(JsonWriter& out) const {
    out.field("file", file);
    out.field("originalName", originalName);
    out.field("duration", duration);
    out.field("width", width);
    out.field("height", height);
    out.field("fps", fps);
    out.field("hasAudio", hasAudio);
}

SourceInfo SourceInfo::decode(const JsonReader& in) {
    // The brace list follows the struct's field order, so any reordering there must be mirrored
    // here.
    return {in.field<std::string>("file"), in.field<std::string>("originalName"), in.field<double>("duration"),
            in.field<int>("width"),        in.field<int>("height"),               in.field<double>("fps"),
            in.field<bool>("hasAudio")};
}

} // namespace vantrel
