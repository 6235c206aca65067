#pragma once
// Turns one video file into a new episode folder: measured source, first
// project.json, style.json and clips.json, and the agent workspace.

#include "Project/ProjectFolder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {
struct Preset;
}

namespace vantrel::ProjectImporter {

// Makes the folder under `episodesRoot` (created when missing) named after
// `title`, or the video's file name without its extension when none, made
// safe; "Name 2", "Name 3" … when taken. The video is copied in as
// source.<ext> (lower case, "mp4" without one), or linked there when
// `copySource` is false. Runs on the caller's thread and may take long for
// a big copy.
//
// A missing video throws VantrelError missingFile and a file that is not a
// video the probe's error, before anything is made. A failure after the
// folder was made removes that folder (and nothing else) and passes the
// error on.
ProjectFolder create(const std::filesystem::path& video, const std::filesystem::path& episodesRoot,
                     const std::optional<std::string>& title, const Preset& preset, const std::string& agent,
                     bool copySource);

} // namespace vantrel::ProjectImporter
