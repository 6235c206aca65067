#pragma once
// One clip render, start to end: the fingerprint skip, the clip's status in
// clips.json, the analysis of its span, the scene, the bumpers, the sound, the
// frames and the finished files (renders/<id>.mp4, .srt, .jpg) with the
// clip's entry in renders/manifest.json.

#include "Media/FrameDuration.h"
#include "Model/ClipRecords.h"
#include "Render/RenderManifest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

namespace vantrel {

class ProjectFolder;

class ClipRenderer {
public:
    using Progress = std::function<void(double fraction, const std::string& phase)>;

    int64_t videoBitrate = 5'800'000; // for 1920 x 1080; scaled by the output's pixel count
    int64_t audioBitrate = 160'000;
    // The encoder's speed; not part of what a clip looks like, so not in the fingerprint.
    std::string preset = "veryfast";
    // Compose threads; 0 picks from the cores this process may use.
    int workers = 0;
    // Multiplies the frame size of the clip's shape. Renders are made at 1;
    // smaller frames keep tests of everything but the size quick.
    double scale = 1.0;
    // Folders besides the episode folder that logo, intro, outro and B-roll
    // files may come from (the Brand folder). Paths in style.json and
    // clips.json are written by the agent: anything outside counts as missing.
    MediaRoots mediaRoots;

    // Renders the clip, or, unless `force`, answers from the manifest when
    // renders/<id>.mp4 exists and was made from the same inputs: then no
    // media is opened and nothing is reported. Progress runs "Tracking faces"
    // 0 to 0.25, "Rendering" to 0.98, "Rendered" 1.0, reported from the
    // calling thread. Any failure after the status became rendering marks the
    // clip failed and is thrown; earlier files of the clip stay until a render
    // finishes. A stop request ends the run with OperationCancelled.
    RenderResult render(const ProjectFolder& project, const std::string& clipID, bool force, const Progress& progress,
                        std::stop_token stop = {}) const;

    // The Brand folder of the user's application data: logos and bumpers.
    static std::filesystem::path brandFolder();
};

} // namespace vantrel
