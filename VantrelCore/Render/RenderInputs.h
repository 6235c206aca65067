#pragma once
// Everything the picture and sound of one clip depend on, read from the episode
// folder, and the short fingerprint of it that tells whether a render is
// current.

#include "Model/Clip.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Project/ProjectInfo.h"
#include "Render/RenderManifest.h"

#include <optional>
#include <string>

namespace vantrel {

class ProjectFolder;

struct RenderInputs {
    Clip clip;             // as stored in clips.json, status included
    Style style;           // the clip's effective style
    Transcript transcript; // the whole transcript
    ProjectInfo info;      // project.json

    // Reads project.json, transcript.json, style.json (the bold preset's style
    // when missing or unreadable) and clips.json, and forms the effective
    // style of the first clip with this id. Read and decode errors are
    // thrown; no such clip: VantrelError unsupported "There is no clip <id>
    // in clips.json.".
    static RenderInputs load(const ProjectFolder& project, const std::string& clipID);

    // 24 lower-case hex digits of SHA-256 over the clip (status set to
    // planned), the effective style, the clip's transcript words and its kept
    // spans, each as the documents encode them, closed by a version tag.
    std::string fingerprint() const;
};

// The clip's manifest entry when renders/<id>.mp4 exists and the entry was
// made from inputs with this fingerprint; none otherwise, and none when the
// manifest can't be read.
std::optional<RenderResult> currentRender(const ProjectFolder& project, const std::string& clipID,
                                          const std::string& fingerprint);
// The same against a manifest already read (no file read but the render's own).
std::optional<RenderResult> currentRender(const ProjectFolder& project, const RenderManifest& manifest,
                                          const std::string& clipID, const std::string& fingerprint);

// Whether renders/<id>.mp4 exists and its manifest entry was made from the
// documents as they are now. Anything unreadable answers no.
bool isRenderCurrent(const ProjectFolder& project, const std::string& clipID);

// Sets one clip's status in clips.json under its lock; writes only when the
// clip exists and its status differs. Read and write errors are thrown.
void setClipStatus(const ProjectFolder& project, const std::string& clipID, ClipStatus status);

} // namespace vantrel
