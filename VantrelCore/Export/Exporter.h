#pragma once
// Hands an episode over to the user's own tools: one export folder with the
// rendered clips, their captions, the copy as Markdown and text, the thumbnail,
// and two editing timelines. Reads the episode's documents and never changes
// them; its only write into the episode folder is the ".exported" marker.

#include "Project/ProjectFolder.h"

#include <filesystem>
#include <vector>

namespace vantrel::Exporter {

struct Options {
    bool clips = true;
    bool captions = true;
    bool copy = true;
    bool fcpxml = true;
    bool premiere = true;
};

// Every file written into the export folder, in the order written. Throws the
// file system's or the document reader's error; files already written stay.
std::vector<std::filesystem::path> exportEpisode(const ProjectFolder& project, const std::filesystem::path& to,
                                                 const Options& options = {});

} // namespace vantrel::Exporter
