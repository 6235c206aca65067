/*
 * Keeps one record per clip of its last finished render in renders/manifest.json. RenderResult::of
 * builds a record once a render is done, and encode and decode carry it to and from JSON.
 * RenderManifest holds the records in a map keyed by clip id and reads the file through
 * VantrelJSON. readOrEmpty turns any read or decode failure into an empty manifest, so record()
 * can always add its entry. record() reads, changes and writes the file while holding the file's
 * lock, so writers holding the lock in turn each keep the entries written before them.
 */
#include "Render/RenderManifest.h"

#include "Media/ClipWriter.h"
#include "Model/LayoutPlan.h"
#include "Model/VantrelJSON.h"
#include "Project/FileLock.h"
#include "Project/ProjectFolder.h"

namespace vantrel {

void RenderResult::encode(JsonWriter& out) const {
    out.field("clipId", clipId);
    out.field("file", file);
    out.field("srt", srt);
    out.field("thumbnail", thumbnail);
    out.field("duration", duration);
    out.field("bytes", bytes);
    out.field("fingerprint", fingerprint);
    out.field("renderedAt", renderedAt);
    out.field("layouts", layouts);
}

// Reads back exactly the keys encode writes, under the same names, so the two must be changed
// together.
RenderResult RenderResult::decode(const JsonReader& in) {
    RenderResult result;
    result.clipId = in.field<std::string>("clipId");
    result.file = in.field<std::string>("file");
    result.srt = in.field<std::string>("srt");
    result.thumbnail = in.field<std::string>("thumbnail");
    result.duration = in.field<double>("duration");
    result.bytes = in.field<int64_t>("bytes");
    result.fingerprint = in.field<std::string>("fingerprint");
    result.renderedAt = in.field<Date>("renderedAt");
    result.layouts = in.field<std::vector<std::string>>("layouts");
    return result;
}

RenderResult RenderResult::of(const std::string& clipID, const WrittenVideo& video, const std::string& fingerprint,
                              const LayoutPlan& plan) {
    RenderResult result;
    result.clipId = clipID;
    // The names carry no folder and come only from the id: clip "c7" gets c7.mp4, c7.srt and
    // c7.jpg.
    result.file = clipID + ".mp4";
    result.srt = clipID + ".srt";
    result.thumbnail = clipID + ".jpg";
    result.duration = video.duration;
    result.bytes = video.bytes;
    result.fingerprint = fingerprint;
    // Whole seconds, as the manifest keeps it, so a render and a later skip answer alike.
    result.renderedAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // One name per plan segment, in plan order and repeats included: a plan of three segments
    // alternating two layouts gives three names.
    for (const LayoutSegment& segment : plan.segments) result.layouts.emplace_back(enumText(segment.layout));
    return result;
}

void RenderManifest::encode(JsonWriter& out) const {
    out.field("version", version);
    out.field("clips", clips);
}

RenderManifest RenderManifest::decode(const JsonReader& in) {
    RenderManifest manifest;
    manifest.version = in.field<int>("version");
    manifest.clips = in.field<std::map<std::string, RenderResult>>("clips");
    return manifest;
}

RenderManifest RenderManifest::read(const ProjectFolder& project) {
    return VantrelJSON::read<RenderManifest>(project.renderManifestFile());
}

RenderManifest RenderManifest::readOrEmpty(const ProjectFolder& project) {
    try {
        return read(project);
    } catch (const std::exception&) {
        return {};
    }
}

void RenderManifest::record(const RenderResult& result, const ProjectFolder& project) {
    const auto file = project.renderManifestFile();
    // Making the renders folder first lets the first render of a fresh project write the manifest.
    std::filesystem::create_directories(file.parent_path());
    FileLock::with(file, [&] {
        // Reading inside the lock adds the entry to the newest contents. When the file can't be
        // read or decoded, the manifest written back holds only this entry.
        RenderManifest manifest = readOrEmpty(project);
        // Replaces any earlier entry with the same clip id.
        manifest.clips[result.clipId] = result;
        VantrelJSON::write(manifest, file);
    });
}

} // namespace vantrel
