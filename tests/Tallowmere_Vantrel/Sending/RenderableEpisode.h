#pragma once
// A generated episode ready to send: a real source video, its transcript,
// clips c01 and c02 and the given posts in schedule.json; the stand-in engine
// renders a clip when asked (the source as its render, with a current
// manifest entry).

#include "../EpisodeFixtures.h"
#include "../PipelineFixtures.h"

#include "Project/ProjectFolder.h"
#include "Render/RenderInputs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::test {

inline void writeRenderableEpisode(const std::filesystem::path& path, const std::vector<ScheduledPost>& posts) {
    writeEpisode(path.parent_path(), path.filename().string(), "Talk", {{"transcribe", "done"}, {"plan", "done"}});
    std::filesystem::copy_file(media("video-30.mp4"), path / "source.mp4");
    VantrelJSON::write(timedTranscript(6), path / "transcript.json");
    ClipPlan plan;
    plan.preset = "bold";
    for (const auto& [id, hook, start] : {std::tuple{"c01", "Moment 1", 0.0}, std::tuple{"c02", "Moment 2", 3.0}}) {
        Clip clip;
        clip.id = id;
        clip.start = start;
        clip.end = start + 2.4;
        clip.hook = hook;
        plan.clips.push_back(clip);
    }
    VantrelJSON::write(plan, path / "clips.json");
    ScheduleFile schedule;
    schedule.posts = posts;
    VantrelJSON::write(schedule, path / "schedule.json");

    const ProjectFolder folder(path);
    RenderManifest manifest;
    for (const char* id : {"c01", "c02"}) {
        manifest.clips[id].clipId = id;
        manifest.clips[id].fingerprint = RenderInputs::load(folder, id).fingerprint();
    }
    VantrelJSON::write(manifest, path / "ready-manifest.json");
    std::string script = "mkdir -p \"" + folder.renderFile("c01").parent_path().string() + "\"; ";
    for (const char* id : {"c01", "c02"}) script += "cp \"$2/source.mp4\" \"" + folder.renderFile(id).string() + "\"; ";
    writeScenario(path, "render", script + "cp \"$2/ready-manifest.json\" \"" + folder.renderManifestFile().string() + "\"");
}

} // namespace vantrel::test
